#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http/router.hpp"

namespace corvane::http {

struct ListenerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;
    unsigned threads = 0;  // 0: one per core
    std::size_t body_limit = 32U * 1024U * 1024U;
    std::chrono::seconds request_timeout{30};
};

// HTTP/1.1 with keep-alive on one io_context per thread; each context accepts on its own
// SO_REUSEPORT socket, so the kernel spreads connections and no context waits on another.
class Listener {
public:
    Listener(ListenerOptions options, const Router& router);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The bound port (useful when asked for port 0).
    [[nodiscard]] unsigned short port() const { return port_; }

    // Serves until stop() is called or SIGINT/SIGTERM arrives.
    void run();
    void stop();

private:
    ListenerOptions options_;
    const Router& router_;
    std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::acceptor>> acceptors_;
    unsigned short port_ = 0;
    // Installed at construction, so a signal that arrives before run() still stops it.
    std::unique_ptr<boost::asio::signal_set> signals_;
};

}  // namespace corvane::http
