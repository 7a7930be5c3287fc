#pragma once
// The content-team downloader: one object for the whole application, kept across scenes from
// its first frame. A download is a routine of this object that watches the request once a frame
// and gives up an attempt that stalls.
//
// Stall rule, in frames (so it follows the frame rate): an attempt fails once its progress has
// not moved for more than secondTimeout x 10 frames (30: 301 frames, about 5 s at 60 frames a
// second). Every 400 stalled frames in total it waits 0.1 s and fails when the attempt is more
// than 120 s old. A download that keeps moving is never cut. A failed attempt is made again at
// once while fewer than maxRetry retries were made; after the last, the result is none.
// A request that ends with an error text is handed over as it is (the caller reads the error).

#include "platform/engine/Component.h"

#include <functional>
#include <string>

namespace hr {
struct HttpResponse;
}

class PelContentToolUtils : public hr::Component {
public:
    // The finished request, or null when every attempt failed (or there was nothing to ask).
    using ResultCallback = std::function<void(const hr::HttpResponse *request)>;
    // Progress of the attempt, 0 to 1 (0 while the length is not known).
    using ProcessCallback = std::function<void(float progress)>;

    static constexpr int kTotalStalledFrames = 400;
    static constexpr float kStalledPauseSeconds = 0.1f;
    static constexpr double kAttemptAgeLimitSeconds = 120.0;

    PelContentToolUtils();
    ~PelContentToolUtils() override;

    // The live downloader; made on a new root object when there is none. Null without an
    // engine.
    static PelContentToolUtils *Instance();

    void Start() override;

    // Downloads `url` to memory and calls `resultCallback` once (at once with none for an empty
    // address). A negative secondTimeout counts as 1; `wait` seconds pass before the first
    // attempt when above 0.
    void OnDownloadFile(std::string url, ResultCallback resultCallback, ProcessCallback processCallback,
                        int secondTimeout, int maxRetry, float wait);

private:
    hr::Routine _OnDownloadFile(std::string url, ResultCallback resultCallback, ProcessCallback processCallback,
                                int secondTimeout, int maxRetry, float wait);

    static PelContentToolUtils *instance_;
};
