#pragma once
// The remote-configuration fetch: asks a configuration service for its name -> value pairs (all
// values as text) and reports how the fetch ended. The local fetch, the only one built, has no
// service behind it: it answers at once, completed, with no values.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace hr {

enum class FetchStatus : uint8_t { Completed = 0, Canceled = 1, Faulted = 2 };

struct FetchResult {
    FetchStatus status = FetchStatus::Completed;
    std::map<std::string, std::string> values;
};

class RemoteConfigFetch {
public:
    using Done = std::function<void(const FetchResult &)>;
    virtual ~RemoteConfigFetch() = default;
    // Starts a fetch. `done` is called exactly once, on the engine thread (possibly before
    // Fetch returns).
    virtual void Fetch(Done done) = 0;
};

[[nodiscard]] std::unique_ptr<RemoteConfigFetch> MakeLocalRemoteConfigFetch();

} // namespace hr
