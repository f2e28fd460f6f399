/*
 * Reads typed values from result rows and shares a fixed set of database connections between
 * threads. The pool opens its connections at construction; acquire lends one out as a Lease, whose
 * destructor puts it back and wakes a waiting thread. connection_factory picks PostgreSQL or
 * SQLite.
 */
#include "store/connection.hpp"

#include <condition_variable>
#include <mutex>

#include "store/postgres/postgres_connection.hpp"
#include "store/sqlite/sqlite_connection.hpp"

namespace corvane::store {

const std::string& Row::text(std::size_t index) const {
    const auto& column = columns.at(index);
    if (!column) throw DatabaseError("unexpected NULL column");
    return *column;
}

// NULL throws through text, and text that does not start with a number throws from stoll.
std::int64_t Row::integer(std::size_t index) const {
    return std::stoll(text(index));
}

void Connection::rollback_quietly() noexcept {
    try {
        run("ROLLBACK");
    } catch (...) {
        // The transaction may already be gone (the connection failed); nothing to undo then.
    }
}

struct ConnectionPool::State {
    Factory factory;
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<std::unique_ptr<Connection>> idle;
};

ConnectionPool::ConnectionPool(Factory factory, std::size_t size) : state_(std::make_unique<State>()) {
    state_->factory = std::move(factory);
    for (std::size_t i = 0; i < size; ++i) state_->idle.push_back(state_->factory());
}

ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock lock(state_->mutex);
    // The condition is checked again after each wake-up, since another thread may have taken the
    // connection first.
    state_->freed.wait(lock, [this] { return !state_->idle.empty(); });
    auto connection = std::move(state_->idle.back());
    state_->idle.pop_back();
    return Lease(*this, std::move(connection));
}

ConnectionPool::Lease::~Lease() {
    // A lease without a connection, such as one moved from, has nothing to return. The pool must
    // outlive its leases.
    if (!connection_) return;
    {
        std::lock_guard lock(pool_->state_->mutex);
        pool_->state_->idle.push_back(std::move(connection_));
    }
    // Notified after unlocking, so the woken thread need not wait for this lock.
    pool_->state_->freed.notify_one();
}

ConnectionPool::Factory connection_factory(const std::string& database_url, const std::string& sqlite_path) {
    if (database_url.starts_with("postgresql://") || database_url.starts_with("postgres://")) {
        return [database_url] { return std::make_unique<PostgresConnection>(database_url); };
    }
    if (!database_url.empty()) throw DatabaseError("--database-url must start with postgresql://");
    // An empty URL selects SQLite. The path is captured by value because the factory outlives this
    // call.
    return [sqlite_path] { return std::make_unique<SqliteConnection>(sqlite_path); };
}

}  // namespace corvane::store
