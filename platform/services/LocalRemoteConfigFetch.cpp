/*
 * Answers a fetch inside the Fetch call itself, so a caller must be ready for its callback before
 * calling.
 */
#include "platform/services/RemoteConfigFetch.h"

namespace hr {
namespace {

class LocalRemoteConfigFetch final : public RemoteConfigFetch {
public:
    void Fetch(Done done) override {
        if (done)
            done(FetchResult{FetchStatus::Completed, {}});
    }
};

} // namespace

std::unique_ptr<RemoteConfigFetch> MakeLocalRemoteConfigFetch() { return std::make_unique<LocalRemoteConfigFetch>(); }

} // namespace hr
