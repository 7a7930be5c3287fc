#include "tests/support/TestHttpServer.h"

#include <algorithm>

namespace hr::test {

TestHttpServer::TestHttpServer(const Routes &routes) {
    routes(*this, server_);
    // One request per connection: a kept-alive connection would hold the server's end for its
    // idle time-out after the test is done with it.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the listening loop runs would be lost, and the loop would never end.
    using namespace std::chrono_literals;
    for (auto until = std::chrono::steady_clock::now() + kMaxWait;
         !server_.is_running() && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(1ms);
}

TestHttpServer::~TestHttpServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
}

std::string TestHttpServer::Url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::Hold(std::chrono::milliseconds most) const {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + std::min<std::chrono::milliseconds>(most, kMaxWait);
    while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
}

} // namespace hr::test
