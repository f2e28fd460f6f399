#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>

namespace corvane::http {

// One accepted socket and the deadline of its current read or write. A deadline that fires
// cancels the operation but leaves the socket open, so the session can still answer (408).
class Connection : public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(boost::asio::ip::tcp::socket socket);

    boost::asio::ip::tcp::socket& socket() { return socket_; }

    // Bounds the next operation on the socket; disarm() once it completes. Both only note the
    // deadline: the timer is set again only when it would fire later than that deadline, so a
    // busy connection touches its timer about once per limit rather than once per operation.
    void arm(std::chrono::steady_clock::duration limit);
    void disarm() { armed_ = false; }
    // Whether the last armed deadline fired.
    [[nodiscard]] bool timed_out() const { return timed_out_; }

private:
    friend class Connections;

    void wait_for_deadline();

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer deadline_;
    std::chrono::steady_clock::time_point armed_until_;
    bool armed_ = false;
    bool timer_set_ = false;  // a wait on deadline_ is pending
    bool timed_out_ = false;
    // True while the connection waits for the first byte of a request; only touched on the
    // connection's own executor.
    bool waiting_ = false;
    // Its place among the idle connections; guarded by the table's mutex.
    bool listed_ = false;
    std::list<std::weak_ptr<Connection>>::iterator idle_entry_;
};

// The listener's open connections across all its threads: a cap kept below the process's
// file-descriptor limit, and the idle keep-alive connections in the order they fell idle,
// so the longest idle is the first closed to make room.
class Connections {
public:
    explicit Connections(std::size_t limit);

    [[nodiscard]] std::size_t limit() const { return limit_; }

    // Takes a slot for a connection about to be accepted; false at the cap.
    bool try_reserve();
    // Gives a slot back (the connection closed, or the accept failed).
    void release();

    // The connection waits for its next request: it may be closed to make room.
    void waiting(Connection& connection);
    // The connection's request has begun.
    void working(Connection& connection);
    // Asks the connection idle longest to close; false when none is idle.
    bool close_oldest_idle();

private:
    void unlist(Connection& connection);

    std::size_t limit_;
    std::atomic<std::size_t> open_{0};
    std::mutex mutex_;
    std::list<std::weak_ptr<Connection>> idle_;
};

// The default cap: the soft RLIMIT_NOFILE less room for the database, logs and outgoing calls.
std::size_t default_connection_limit();

}  // namespace corvane::http
