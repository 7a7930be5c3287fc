#pragma once
// A list of callbacks run at one point of the frame (the start of the frame, the end of the
// frame). Removing a hook while the list runs is safe: it is skipped and dropped afterwards;
// a hook added while the list runs first runs next time.

#include <cstdint>
#include <functional>
#include <vector>

namespace hr {

struct HookId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class HookList {
public:
    HookId Add(std::function<void()> hook);
    void Remove(HookId id);
    void Run();
    bool Empty() const { return hooks_.empty(); }

private:
    struct Entry {
        uint64_t id;
        std::function<void()> hook;
    };
    std::vector<Entry> hooks_;
    uint64_t nextId_ = 1;
    int running_ = 0;
};

} // namespace hr
