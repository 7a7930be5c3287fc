#pragma once
// An in-process HTTP server on 127.0.0.1, on a free port, for the tests of network code. The
// routes are set once, before it listens; a handler that holds its answer back polls Stopping()
// so the server can end with the test.
//
//     LocalHttpServer server([](httplib::Server &s) {
//         s.Get("/ok", [](const httplib::Request &, httplib::Response &res) { res.set_content("hi", "text/plain"); });
//     });
//     http.Get({.url = server.Url("/ok")}, ...);

#include <atomic>
#include <functional>
#include <httplib.h>
#include <string>
#include <thread>

namespace hr::test {

class LocalHttpServer {
public:
    explicit LocalHttpServer(const std::function<void(httplib::Server &)> &routes);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string &path) const;
    // True once the server is going: a handler that waits ends its wait.
    bool Stopping() const { return stopping_; }

private:
    httplib::Server server_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
    std::thread thread_;
};

} // namespace hr::test
