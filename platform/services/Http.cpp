/*
 * Runs web and file transfers on one worker thread through a curl multi handle and gives the
 * results back on the thread that calls Poll. Get queues a transfer and wakes the worker;
 * WorkerLoop starts it, drives it, fills its response and puts it on finished_; Poll moves a
 * download into place and runs the callback. mutex_ guards the queue, the finished list, the id
 * map and the stop flag, while progress and aborts pass through atomics in the Transfer. Without
 * regular calls to Poll, finished transfers wait and no callback runs.
 */
#include "platform/services/Http.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

namespace hr {

// Shared by the engine thread (the request, the progress, the abort flag) and the worker (the
// rest, until it hands the transfer over through finished_).
struct Http::Transfer {
    RequestId id = 0;
    HttpRequest request;
    Completion done;
    std::string tempPath; // a download to a file: where the body goes until it is whole
    HttpResponse response;
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> total{-1};
    // steady_clock nanoseconds when the body last grew (or the request was asked for).
    std::atomic<int64_t> lastByteNs{0};
    std::atomic<bool> aborted{false};

    // The worker's alone.
    CURL *easy = nullptr;
    int fd = -1;
    int64_t bytes = 0;
    std::chrono::steady_clock::time_point lastByte; // when the body last grew (or the start)
    // Set by OnProgress so that Finish can tell a stall from other transfers that ended early.
    bool stalled = false;
    std::string writeError;
    // curl writes its message here during the transfer, so the buffer has to live as long as the
    // easy handle.
    char curlError[CURL_ERROR_SIZE] = {};
};

namespace {

constexpr int kMaxRedirects = 5;
// The worker wakes at once on news; while transfers run it also wakes this often, which is the
// resolution of the stall limit.
constexpr int kActivePollMilliseconds = 50;
constexpr int kIdlePollMilliseconds = 1000;

size_t OnBody(char *data, size_t size, size_t count, void *user) {
    auto *t = static_cast<Http::Transfer *>(user);
    const size_t n = size * count;
    // Tested before anything is stored: with a cap of 100 and 90 bytes taken, a chunk of 10 passes
    // and one of 11 is refused. Returning less than n makes curl end the transfer with a write
    // error.
    if (t->bytes + int64_t(n) > t->request.maxBytes) {
        t->writeError = fmt::format("the body is longer than {} bytes", t->request.maxBytes);
        return 0;
    }
    if (t->fd >= 0) {
        for (size_t done = 0; done < n;) {
            ssize_t w = ::write(t->fd, data + done, n - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                t->writeError = fmt::format("cannot write '{}': {}", t->tempPath, std::strerror(errno));
                return 0;
            }
            done += size_t(w);
        }
    } else {
        std::string &body = t->response.body;
        // The announced length is taken at once (within the cap), so the body is not copied
        // while it grows.
        if (body.empty()) {
            curl_off_t announced = -1;
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
                announced > 0 && announced <= t->request.maxBytes)
                body.reserve(size_t(announced));
        }
        body.append(data, n);
    }
    t->bytes += int64_t(n);
    return n;
}

// Also the stall limit: curl's own low-speed check averages over several seconds, so a body
// that stops after a burst would run on well past the limit.
int OnProgress(void *user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto *t = static_cast<Http::Transfer *>(user);
    const auto clock = std::chrono::steady_clock::now();
    // Only a changed count resets the clock, so the wait for the first byte counts towards the
    // stall limit too. lastByteNs is the same moment in a form Progress() can read from another
    // thread.
    if (int64_t(now) != t->received.load()) {
        t->lastByte = clock;
        t->lastByteNs = std::chrono::duration_cast<std::chrono::nanoseconds>(clock.time_since_epoch()).count();
    }
    t->received = int64_t(now);
    t->total = total > 0 ? int64_t(total) : -1;
    if (t->request.stallSeconds > 0 && clock - t->lastByte > std::chrono::duration<double>(t->request.stallSeconds)) {
        t->stalled = true;
        return 1;
    }
    return t->aborted ? 1 : 0;
}

bool IsFileUrl(const std::string &url) {
    constexpr std::string_view kFile = "file:";
    return url.size() >= kFile.size() && std::equal(kFile.begin(), kFile.end(), url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

void CloseTempFile(Http::Transfer &t, bool keep) {
    if (t.fd >= 0) {
        // A failed fsync goes into writeError, so with keep set the caller has to look there after
        // this call.
        if (keep && ::fsync(t.fd) != 0 && t.writeError.empty())
            t.writeError = fmt::format("cannot write '{}': {}", t.tempPath, std::strerror(errno));
        ::close(t.fd);
        t.fd = -1;
    }
    if (!keep && !t.tempPath.empty())
        ::unlink(t.tempPath.c_str());
}

// Sets up the curl handle; false (with the response's error set) when the transfer cannot start.
bool Start(Http::Transfer &t) {
    const HttpRequest &r = t.request;
    if (!r.destinationPath.empty()) {
        t.tempPath = r.destinationPath + ".download";
        t.fd = ::open(t.tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (t.fd < 0) {
            t.response.error =
                fmt::format("Http::Get: '{}': cannot write '{}': {}", r.url, t.tempPath, std::strerror(errno));
            // With the path cleared, no later step tries to remove a file that this transfer did
            // not open.
            t.tempPath.clear();
            return false;
        }
    }
    t.easy = curl_easy_init();
    if (!t.easy) {
        t.response.error = fmt::format("Http::Get: '{}': cannot start a transfer", r.url);
        CloseTempFile(t, false);
        return false;
    }
    CURL *e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // file: is accepted only as the address asked for; a server's redirect cannot lead to a local
    // file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(kMaxRedirects));
    // curl must not use signals for its timeouts in a program with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // Seconds become milliseconds, so 1.5 gives 1500. A negative value becomes 0, which curl takes
    // as its own default limit and not as no wait.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(0.0, r.connectTimeoutSeconds) * 1000));
    if (r.timeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(r.timeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    // curl keeps this bare address, so the Transfer must not move or die before Release. The
    // worker's shared_ptr in `active` sees to that, and moving the pointer leaves the object in
    // place.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.curlError);
    t.lastByte = std::chrono::steady_clock::now();
    return true;
}

// Fills the response once curl is done with the transfer.
void Finish(Http::Transfer &t, CURLcode result) {
    HttpResponse &out = t.response;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    out.status = int(status);
    // A file: transfer has no HTTP status; 200 makes it look like any other success.
    if (result == CURLE_OK && status == 0 && IsFileUrl(t.request.url))
        out.status = 200;
    bool ok = result == CURLE_OK;
    // Comes before the tests below because its fsync can still set writeError.
    CloseTempFile(t, ok);
    if (!t.writeError.empty()) {
        ok = false;
        out.error = fmt::format("Http::Get: '{}': {}", out.url, t.writeError);
    } else if (t.stalled) {
        out.error = fmt::format("Http::Get: '{}': stalled: no data for {} s (after {} bytes)", out.url,
                                t.request.stallSeconds, t.bytes);
    } else if (!ok) {
        out.error =
            fmt::format("Http::Get: '{}': {}", out.url, t.curlError[0] ? t.curlError : curl_easy_strerror(result));
    } else if (out.status >= 400) {
        // To curl an answer such as 404 is a completed transfer, so it is turned into an error
        // here.
        ok = false;
        out.error = fmt::format("Http::Get: '{}': the server answered HTTP status {}", out.url, out.status);
    }
    // Covers the case where curl succeeded, and the file was therefore kept, but the fsync or the
    // HTTP status then failed. Clearing the path tells Poll and the destructor that nothing is
    // left to remove.
    if (!ok && t.fd < 0 && !t.tempPath.empty()) {
        ::unlink(t.tempPath.c_str());
        t.tempPath.clear();
    }
    // A body written to a file is not kept in memory as well.
    if (!t.request.destinationPath.empty())
        out.body.clear();
}

void Release(Http::Transfer &t, CURLM *multi) {
    if (t.easy) {
        // The handle has to leave the multi handle before it is cleaned up.
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
}

} // namespace

Http::Http(Files &files) : files_(files) {
    curl_global_init(CURL_GLOBAL_DEFAULT); // counted: every Http pairs it with a cleanup
    multi_ = curl_multi_init();
    // Started last, since WorkerLoop reads multi_ at once.
    worker_ = std::thread([this] { WorkerLoop(); });
}

Http::~Http() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM *>(multi_));
    // The worker lets go of its easy handles before it ends, so the multi handle can be cleaned up
    // only after the join. From here on no other thread touches finished_, which is why it is read
    // without the lock.
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM *>(multi_));
    for (auto &t : finished_)
        if (!t->tempPath.empty())
            ::unlink(t->tempPath.c_str());
    curl_global_cleanup();
}

Http::RequestId Http::Get(HttpRequest request, Completion done) {
    auto t = std::make_shared<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    t->response.url = t->request.url;
    t->lastByteNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    {
        std::lock_guard lock(mutex_);
        t->id = nextId_++;
        transfers_[t->id] = t;
        queued_.push_back(t);
    }
    curl_multi_wakeup(static_cast<CURLM *>(multi_));
    return t->id;
}

void Http::Abort(RequestId id) {
    {
        std::lock_guard lock(mutex_);
        auto it = transfers_.find(id);
        if (it == transfers_.end())
            return;
        // The flag is all the worker sees. Erasing the entry takes the transfer out of Pending()
        // at once, while the worker's own shared_ptr keeps it alive until its handle is released.
        it->second->aborted = true;
        transfers_.erase(it);
    }
    curl_multi_wakeup(static_cast<CURLM *>(multi_));
}

HttpProgress Http::Progress(RequestId id) const {
    std::lock_guard lock(mutex_);
    auto it = transfers_.find(id);
    if (it == transfers_.end())
        return {};
    const int64_t nowNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // The worker may store a newer time after nowNs was taken; the max keeps the idle time from
    // going below 0.
    const double idle = std::max<int64_t>(0, nowNs - it->second->lastByteNs.load()) / 1e9;
    return HttpProgress{it->second->received.load(), it->second->total.load(), idle};
}

int Http::Pending() const {
    std::lock_guard lock(mutex_);
    // Counts queued, running and finished transfers alike, until Poll takes them or Abort removes
    // them.
    return int(transfers_.size());
}

void Http::Poll() {
    std::vector<std::shared_ptr<Transfer>> done;
    {
        std::lock_guard lock(mutex_);
        // The list is taken under the lock and worked through without it, so a callback may call
        // Get or Abort without a deadlock.
        done.swap(finished_);
        for (const auto &t : done)
            transfers_.erase(t->id);
    }
    for (const auto &t : done) {
        HttpResponse &r = t->response;
        // Catches an abort that came when the worker had already handed the transfer over: the
        // file goes and the callback does not run.
        if (t->aborted) {
            if (!t->tempPath.empty())
                (void)files_.Delete(t->tempPath);
            continue;
        }
        if (r.Ok() && !t->tempPath.empty()) {
            // The destination is replaced only here, by a rename of the whole file. A failed move
            // becomes the response's error, so the callback still hears of it.
            if (Status moved = files_.Move(t->tempPath, t->request.destinationPath); moved) {
                r.path = t->request.destinationPath;
            } else {
                r.error = fmt::format("Http::Get: '{}': {}", r.url, moved.ErrorMessage());
                (void)files_.Delete(t->tempPath);
            }
        }
        if (t->done)
            t->done(r);
    }
}

// Works byte by byte and escapes '/' as well, so it suits one part of a path and not a whole one:
// "a b/é" in UTF-8 gives "a%20b%2F%C3%A9".
std::string Http::EscapePathPart(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, because a negative char would give a negative index into kHex.
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out;
}

void Http::WorkerLoop() {
    CURLM *multi = static_cast<CURLM *>(multi_);
    std::vector<std::shared_ptr<Transfer>> active;
    auto hand = [this](std::shared_ptr<Transfer> t) {
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(t));
    };
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> incoming;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                break;
            incoming.swap(queued_);
        }
        for (auto &t : incoming) {
            if (t->aborted)
                continue;
            if (!Start(*t)) {
                // A transfer that could not start takes the same way back, so its callback gets
                // the error from Poll.
                hand(std::move(t));
                continue;
            }
            curl_multi_add_handle(multi, t->easy);
            active.push_back(std::move(t));
        }
        // Aborted transfers leave at once, with their partial files.
        std::erase_if(active, [multi](const std::shared_ptr<Transfer> &t) {
            if (!t->aborted)
                return false;
            Release(*t, multi);
            CloseTempFile(*t, false);
            return true;
        });

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            auto it = std::find_if(active.begin(), active.end(),
                                   [msg](const std::shared_ptr<Transfer> &t) { return t->easy == msg->easy_handle; });
            if (it == active.end())
                continue;
            std::shared_ptr<Transfer> t = std::move(*it);
            active.erase(it);
            // The result is read before Release, because removing the handle makes msg invalid.
            Finish(*t, msg->data.result);
            Release(*t, multi);
            hand(std::move(t));
        }
        // Returns early on network activity or on curl_multi_wakeup, so a new request does not
        // wait out the idle second.
        curl_multi_poll(multi, nullptr, 0, active.empty() ? kIdlePollMilliseconds : kActivePollMilliseconds, nullptr);
    }
    // At shutdown, running transfers are dropped with their partial files and their callbacks do
    // not run.
    for (auto &t : active) {
        Release(*t, multi);
        CloseTempFile(*t, false);
    }
}

} // namespace hr
