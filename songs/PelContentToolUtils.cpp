/*
 * Runs a download to memory as a routine of one shared component. OnDownloadFile starts the
 * routine, which sends a request, compares the received byte count once a frame and either hands
 * over the finished response or gives the attempt up as stalled and tries again. The completion
 * and the routine share an Attempt object, through which the routine learns that the request has
 * ended. A guard ties each request to its pass of the retry loop.
 */
#include "songs/PelContentToolUtils.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/services/Http.h"
#include "platform/services/Services.h"

#include <cstdint>
#include <memory>
#include <utility>

PelContentToolUtils *PelContentToolUtils::instance_ = nullptr;

namespace {

// One attempt's request, shared with its completion (which may come after the routine ended).
struct Attempt {
    // Set by the request's completion; it ends the routine's frame loop and tells the guard that
    // nothing is left to abort.
    bool done = false;
    hr::HttpResponse response;
};

// Aborts the attempt's request when the routine ends before it (a stall, or the downloader
// destroyed mid-download), while the service that runs it is still the installed one.
class RequestGuard {
public:
    RequestGuard(hr::Http *http, hr::Http::RequestId id, std::shared_ptr<Attempt> attempt)
        : http_(http), id_(id), attempt_(std::move(attempt)) {}
    RequestGuard(const RequestGuard &) = delete;
    RequestGuard &operator=(const RequestGuard &) = delete;
    // The id means something only to the service that issued it, so the installed service is
    // compared with the stored one before the pointer is used.
    ~RequestGuard() {
        if (!attempt_->done && hr::Services::Get().http == http_)
            http_->Abort(id_);
    }

private:
    hr::Http *http_;
    hr::Http::RequestId id_;
    std::shared_ptr<Attempt> attempt_;
};

// 512 of 2048 bytes give 0.25; a total of 0 or below gives 0, which also keeps the division from a
// zero divisor.
float Fraction(int64_t received, int64_t total) {
    return total > 0 ? static_cast<float>(static_cast<double>(received) / static_cast<double>(total)) : 0.0f;
}

} // namespace

// The first object made holds the shared pointer; a later one leaves it alone, and its destructor
// then does not clear it.
PelContentToolUtils::PelContentToolUtils() {
    if (!instance_)
        instance_ = this;
}

PelContentToolUtils::~PelContentToolUtils() {
    if (instance_ == this)
        instance_ = nullptr;
}

PelContentToolUtils *PelContentToolUtils::Instance() {
    if (instance_)
        return instance_;
    hr::Engine *engine = hr::Engine::TryGet();
    if (!engine) {
        hr::Log::Error("PelContentToolUtils::Instance: no engine to carry the downloader");
        return nullptr;
    }
    return engine->CreateNode("PelContentToolUtils")->AddComponent<PelContentToolUtils>();
}

// The topmost node is the one handed over, since this component may sit below other nodes.
void PelContentToolUtils::Start() {
    if (instance_ != this)
        return;
    hr::Node *root = &node();
    while (root->Parent())
        root = root->Parent();
    hr::Engine::Get().KeepAcrossScenes(root);
}

void PelContentToolUtils::OnDownloadFile(std::string url, ResultCallback resultCallback,
                                         ProcessCallback processCallback, int secondTimeout, int maxRetry, float wait) {
    if (url.empty()) {
        if (resultCallback)
            resultCallback(nullptr);
        return;
    }
    // resultCallback is copied into the routine, not moved, because it is still needed here when
    // the start is refused.
    if (!StartRoutine(_OnDownloadFile(std::move(url), resultCallback, std::move(processCallback), secondTimeout,
                                      maxRetry, wait)) &&
        resultCallback)
        resultCallback(nullptr); // refused: an inactive downloader runs nothing
}

hr::Routine PelContentToolUtils::_OnDownloadFile(std::string url, ResultCallback resultCallback,
                                                 ProcessCallback processCallback, int secondTimeout, int maxRetry,
                                                 float wait) {
    if (secondTimeout < 0)
        secondTimeout = 1;
    if (wait > 0)
        co_await hr::Seconds{wait};
    auto report = [&processCallback](float progress) {
        if (processCallback)
            processCallback(progress);
    };
    // retries counts from 0, so a maxRetry of 3 allows up to four attempts: the one with retries
    // at 3 is the last.
    for (int retries = 0;; ++retries) {
        hr::Http *http = hr::Services::Get().http;
        if (!http) {
            hr::Log::Error("PelContentToolUtils::OnDownloadFile: no web service is installed");
            break;
        }
        // Each attempt gets its own object, kept alive by the completion too, so a late answer to
        // an abandoned request cannot mark the next attempt as done.
        auto attempt = std::make_shared<Attempt>();
        // The routine watches stalls itself, in frames; the service's own limit stays off.
        const hr::Http::RequestId id =
            http->Get({.url = url, .stallSeconds = 0.0}, [attempt](const hr::HttpResponse &response) {
                attempt->done = true;
                attempt->response = response;
            });
        // Declared inside the loop, so that leaving this pass after a stall aborts the request
        // before the next one is sent.
        RequestGuard guard(http, id, attempt);
        const double begin = hr::Time::realtimeSinceStartup();
        int64_t seen = 0;
        int framesWithoutProgress = 0;
        int stalledFrames = 0;
        bool failed = false;
        while (!attempt->done) {
            const hr::HttpProgress progress = http->Progress(id);
            if (progress.received == seen) {
                // A secondTimeout of 1 lets 10 unmoved frames pass and fails on the 11th. Any
                // change in the received count starts this count again.
                if (++framesWithoutProgress > secondTimeout * 10) {
                    failed = true;
                    break;
                }
                report(Fraction(seen, progress.total));
                // Unlike framesWithoutProgress, this count is not reset by progress, so short
                // stalls add up. With a secondTimeout of 30 a single stall fails at 301 frames, so
                // only several stalls together get here.
                if (++stalledFrames > kTotalStalledFrames) {
                    stalledFrames = 0;
                    co_await hr::RealSeconds{kStalledPauseSeconds};
                    if (hr::Time::realtimeSinceStartup() - begin > kAttemptAgeLimitSeconds) {
                        failed = true;
                        break;
                    }
                }
            } else {
                seen = progress.received;
                framesWithoutProgress = 0;
                report(Fraction(seen, progress.total));
            }
            co_await hr::NextFrame{};
        }
        if (!failed) {
            if (resultCallback)
                resultCallback(&attempt->response);
            co_return;
        }
        hr::Log::Warning("PelContentToolUtils::OnDownloadFile: attempt {} stalled", retries + 1);
        if (retries >= maxRetry)
            break;
    }
    // Reached after the last stalled attempt or without a web service; a finished request has
    // already left through co_return, so the callback runs once.
    if (resultCallback)
        resultCallback(nullptr);
}
