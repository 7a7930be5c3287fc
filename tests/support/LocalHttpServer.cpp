#include "tests/support/LocalHttpServer.h"

#include <chrono>

namespace hr::test {

LocalHttpServer::LocalHttpServer(const std::function<void(httplib::Server &)> &routes) {
    if (routes)
        routes(server_);
    // One request per connection: a client that keeps its connection open would otherwise hold
    // the server's end for its keep-alive time when the test is over.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop that comes before the listening loop has begun is lost and the loop never ends: the
    // server is up before the test may end (a bounded wait).
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !server_.is_running() && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
}

std::string LocalHttpServer::Url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace hr::test
