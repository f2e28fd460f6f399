/*
 * Limits how long a socket operation may take and how many connections are open at once. Each
 * connection keeps one timer that is moved only when needed, while the table counts slots
 * atomically and lists idle connections under a mutex, longest idle first. Closing an idle
 * connection is posted to its own executor, where waiting_ is checked again.
 */
#include "http/connections.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <boost/asio/post.hpp>

namespace corvane::http {

Connection::Connection(boost::asio::ip::tcp::socket socket)
    : socket_(std::move(socket)), deadline_(socket_.get_executor()) {}

void Connection::arm(std::chrono::steady_clock::duration limit) {
    timed_out_ = false;
    armed_ = true;
    armed_until_ = std::chrono::steady_clock::now() + limit;
    // With a 30-second limit, arming at 0 sets the timer to 30; arming again at 10 only moves
    // armed_until_ to 40. The handler runs at 30, finds time left and waits on until 40.
    if (timer_set_ && deadline_.expiry() <= armed_until_) return;
    // Moving the expiry cancels the pending wait, whose handler then does nothing.
    deadline_.expires_at(armed_until_);
    wait_for_deadline();
}

void Connection::wait_for_deadline() {
    timer_set_ = true;
    // The weak pointer keeps a pending wait from prolonging the connection's life.
    deadline_.async_wait([self = weak_from_this()](const boost::system::error_code& error) {
        const auto connection = self.lock();
        if (error || !connection) return;
        connection->timer_set_ = false;
        // The operation it was set for completed; a later one may have moved the deadline on.
        if (!connection->armed_) return;
        if (std::chrono::steady_clock::now() < connection->armed_until_) {
            connection->deadline_.expires_at(connection->armed_until_);
            connection->wait_for_deadline();
            return;
        }
        connection->timed_out_ = true;
        boost::system::error_code ignored;
        connection->socket_.cancel(ignored);
    });
}

Connections::Connections(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}

bool Connections::try_reserve() {
    auto open = open_.load();
    while (open < limit_) {
        // A failed exchange loads the current count into `open`, so the limit is tested again
        // before the next try.
        if (open_.compare_exchange_weak(open, open + 1)) return true;
    }
    return false;
}

void Connections::release() {
    open_.fetch_sub(1);
}

void Connections::waiting(Connection& connection) {
    connection.waiting_ = true;
    const std::scoped_lock lock(mutex_);
    connection.idle_entry_ = idle_.insert(idle_.end(), connection.weak_from_this());
    connection.listed_ = true;
}

void Connections::working(Connection& connection) {
    connection.waiting_ = false;
    unlist(connection);
}

void Connections::unlist(Connection& connection) {
    const std::scoped_lock lock(mutex_);
    // close_oldest_idle may already have removed the entry, and idle_entry_ would then point at an
    // erased node.
    if (!connection.listed_) return;
    idle_.erase(connection.idle_entry_);
    connection.listed_ = false;
}

bool Connections::close_oldest_idle() {
    std::shared_ptr<Connection> oldest;
    {
        const std::scoped_lock lock(mutex_);
        // Entries whose connection is already gone are dropped along the way.
        while (!oldest && !idle_.empty()) {
            oldest = idle_.front().lock();
            idle_.pop_front();
            if (oldest) oldest->listed_ = false;
        }
    }
    if (!oldest) return false;
    // The socket belongs to its own thread; there it is closed only if it is still idle, since a
    // request may have begun in the meantime.
    const auto executor = oldest->socket_.get_executor();
    boost::asio::post(executor, [oldest = std::move(oldest)] {
        if (!oldest->waiting_) return;
        boost::system::error_code ignored;
        oldest->socket_.close(ignored);
    });
    return true;
}

std::size_t default_connection_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1U << 20U;
    const auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t reserve = std::max<std::size_t>(64, descriptors / 8);
    // A limit of 1024 reserves 128 and leaves 896. A limit of 100 is too small for the 64
    // reserved, so half of it, 50, is used.
    return descriptors > 2 * reserve ? descriptors - reserve : std::max<std::size_t>(descriptors / 2, 1);
}

}  // namespace corvane::http
