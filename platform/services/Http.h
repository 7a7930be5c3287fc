#pragma once
// Web requests: GET of http, https and file URLs, to memory or to a file, on one worker thread.
//
// Rules:
// - Get returns at once. The transfer runs on the worker; its completion is handed to the
//   engine thread by Poll(), which the engine calls once per frame, so a completion always runs
//   on the engine thread, in a frame after the one that asked.
// - A download to a file goes to "<destination>.download" and is renamed into place (through
//   Files) only when the whole body arrived with a success status: a failure, an abort or an
//   error status never touches the destination.
// - An answer with status 400 or above is an error (its body is still given for a download to
//   memory). A file URL that reads answers 200.
// - After Abort(id) the completion of `id` never runs; aborting an ended or unknown request does
//   nothing. Destroying Http aborts everything.
// - Redirects are followed (at most 5) to http and https only; no other scheme is ever fetched.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hr {

class Files;

// String members carry `{}` so designated initialisers may leave them out under -Wextra.
struct HttpRequest {
    std::string url{};
    // Empty: the body is kept in memory. Otherwise the file the body is written to: a path the
    // program made (Files::SafeJoin for a name from outside).
    std::string destinationPath{};
    double timeoutSeconds = 0.0;         // the whole transfer; 0: no limit
    double connectTimeoutSeconds = 15.0; // reaching the server
    double stallSeconds = 30.0;          // fails when no byte arrives for this long; 0: never
    // A longer body fails (a broken or hostile server). The default fits a song's audio with a
    // wide margin; a text (a table, a catalogue) asks for kMaxTextBytes.
    int64_t maxBytes = kMaxBodyBytes;

    static constexpr int64_t kMaxBodyBytes = int64_t(64) << 20;
    static constexpr int64_t kMaxTextBytes = int64_t(8) << 20;
};

struct HttpResponse {
    std::string url;
    int status = 0;   // the HTTP status; 0 when no answer came
    std::string body; // a download to memory only
    std::string path; // a download to a file: the destination, once written
    // Empty on success; otherwise what failed and why, e.g.
    // "Http::Get: 'https://host/a.mp3': Timeout was reached (stalled for 30 s)".
    std::string error;
    bool Ok() const { return error.empty(); }
};

struct HttpProgress {
    int64_t received = 0; // bytes of the body so far
    int64_t total = -1;   // the body's announced length; -1 when not known
    // Real seconds (the wall clock, whatever the engine's clock does) since the body last grew,
    // or since the request was asked for when no byte came yet.
    double idleSeconds = 0;
};

class Http {
public:
    using RequestId = uint64_t; // 0 is never a request
    // The response is the completion's to take (a body may be moved out rather than copied).
    using Completion = std::function<void(HttpResponse &)>;

    // `files` (borrowed) moves finished downloads into place.
    explicit Http(Files &files);
    ~Http();
    Http(const Http &) = delete;
    Http &operator=(const Http &) = delete;

    [[nodiscard]] RequestId Get(HttpRequest request, Completion done);
    void Abort(RequestId id);
    // The progress of a running request; zero received and an unknown total for one that ended.
    HttpProgress Progress(RequestId id) const;
    // Requests asked for and not yet delivered.
    int Pending() const;

    // Runs the completions of the requests that ended since the last call (engine thread).
    void Poll();

    // `text` fit to stand as one part of an address path: every byte other than a letter, a
    // digit, '-', '.', '_' or '~' as "%XX" ("a b?.mp3" -> "a%20b%3F.mp3").
    [[nodiscard]] static std::string EscapePathPart(std::string_view text);

    struct Transfer; // one request's state; defined in Http.cpp

private:
    void WorkerLoop();

    Files &files_;
    mutable std::mutex mutex_;
    // Shared with the worker: each side may be the last to look at a transfer.
    std::map<RequestId, std::shared_ptr<Transfer>> transfers_;
    std::vector<std::shared_ptr<Transfer>> queued_;   // asked for, not yet on the worker
    std::vector<std::shared_ptr<Transfer>> finished_; // ended on the worker, awaiting Poll
    RequestId nextId_ = 1;
    bool stopping_ = false;
    void *multi_ = nullptr; // the CURLM of the worker
    std::thread worker_;
};

} // namespace hr
