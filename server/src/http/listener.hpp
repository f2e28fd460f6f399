#pragma once

#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http/client_address.hpp"
#include "http/connections.hpp"
#include "http/types.hpp"

namespace corvane::http {

struct ListenerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;
    unsigned threads = 0;  // 0: one per core
    std::size_t body_limit = std::size_t{32} * 1024U * 1024U;
    // The longest pause while reading a request or writing its answer, and the longest a kept-alive
    // connection waits for its next request.
    std::chrono::steady_clock::duration idle_timeout = std::chrono::seconds(30);
    std::chrono::seconds drain_timeout{20};  // how long a stop waits for requests in flight
    std::size_t max_connections = 0;         // 0: below the file-descriptor limit
    TrustedProxies trusted_proxies;
};

// HTTP/1.1 with keep-alive on one io_context per thread; each context accepts on its own
// SO_REUSEPORT socket, so the kernel spreads connections and no context waits on another.
// Connections are capped below the file-descriptor limit; at the cap the longest idle
// keep-alive connection makes room, and when every connection is busy newcomers wait in the
// kernel's backlog.
// The sockets are bound at construction, so the port is known (even when port 0 was asked
// for) before the application that answers on it is built.
class Listener {
public:
    explicit Listener(ListenerOptions options);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The bound port (useful when asked for port 0).
    [[nodiscard]] unsigned short port() const { return port_; }
    [[nodiscard]] std::size_t max_connections() const { return connections_.limit(); }

    // Serves with handler until stop() is called or SIGINT/SIGTERM arrives. A request that
    // prepared answers takes is answered without the handler and without a log line (a mock
    // hammered by a load test would flood the log).
    void run(Handler handler, PreparedAnswers prepared = {});
    // Stops accepting, lets requests in flight finish, then returns from run().
    void stop();

private:
    boost::asio::awaitable<void> accept_loop(boost::asio::ip::tcp::acceptor& acceptor);
    boost::asio::awaitable<void> serve_session(std::shared_ptr<Connection> connection);
    boost::asio::awaitable<void> serve_requests(Connection& connection);
    void wait_for_drain();

    ListenerOptions options_;
    Handler handler_;
    PreparedAnswers prepared_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> in_flight_{0};  // requests read and not yet fully answered
    Connections connections_;
    std::chrono::steady_clock::time_point drain_deadline_;
    // The contexts must outlive every I/O object bound to them, so they are declared first.
    std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
    std::unique_ptr<boost::asio::steady_timer> drain_timer_;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::acceptor>> acceptors_;
    unsigned short port_ = 0;
    // Installed at construction, so a signal that arrives before run() still stops it.
    std::unique_ptr<boost::asio::signal_set> signals_;
};

}  // namespace corvane::http
