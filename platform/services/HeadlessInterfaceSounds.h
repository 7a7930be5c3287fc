#pragma once
// Interface sounds without a device: every request is recorded, in order, for tests to read.

#include "platform/services/InterfaceSounds.h"

#include <string>
#include <vector>

namespace hr {

class HeadlessInterfaceSounds final : public InterfaceSounds {
public:
    struct Request {
        std::string name;
        float volume;
    };

    void Play(std::string_view name, float volume) override;

    const std::vector<Request> &Requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::vector<Request> requests_;
};

} // namespace hr
