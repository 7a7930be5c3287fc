#pragma once
// An in-process HTTP server on 127.0.0.1 (a free port) for network tests. The test adds its
// routes when it builds the server; the server listens from then until it is destroyed.
//
//     TestHttpServer server([&](TestHttpServer &s, httplib::Server &routes) {
//         routes.Get("/ok", [](const httplib::Request &, httplib::Response &res) { res.set_content("hi", "text/plain");
//         });
//     });
//     http.Get({.url = server.Url("/ok")}, ...);
//
// Handlers that hold a body back (a stall) wait with Hold, which ends when the test ends, so a
// test never waits on a server past its own end.

#include <atomic>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <string>
#include <thread>

namespace hr::test {

class TestHttpServer {
public:
    // Network tests wait on real time; no single wait is longer than this.
    static constexpr std::chrono::seconds kMaxWait{5};

    using Routes = std::function<void(TestHttpServer &, httplib::Server &)>;
    explicit TestHttpServer(const Routes &routes);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer &) = delete;
    TestHttpServer &operator=(const TestHttpServer &) = delete;

    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string &path) const;
    // True once the server is being destroyed: paced bodies stop.
    bool Stopping() const { return stopping_; }
    // Waits on real time until the server stops, at most `most` (and never past kMaxWait).
    void Hold(std::chrono::milliseconds most = kMaxWait) const;

private:
    httplib::Server server_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    std::thread thread_;
};

} // namespace hr::test
