#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvane::store {

// A statement parameter. SQL text names them $1, $2, … on both databases.
using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;
using Params = std::vector<Value>;

// One result row; every column as text, NULL as nullopt.
struct Row {
    std::vector<std::optional<std::string>> columns;

    [[nodiscard]] const std::string& text(std::size_t index) const;
    [[nodiscard]] std::int64_t integer(std::size_t index) const;
    [[nodiscard]] bool is_null(std::size_t index) const { return !columns.at(index).has_value(); }
};

struct Result {
    std::vector<Row> rows;
    std::int64_t affected = 0;  // rows changed by INSERT/UPDATE/DELETE
};

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A unique or primary-key constraint refused the write.
struct UniqueViolation : DatabaseError {
    using DatabaseError::DatabaseError;
};

// One connection to SQLite or PostgreSQL. Every statement is prepared once per connection
// and reused; values only ever travel as bound parameters.
class Connection {
public:
    virtual ~Connection() = default;

    virtual Result run(std::string_view sql, const Params& params = {}) = 0;
    // Runs a script of statements without parameters (migrations).
    virtual void run_script(std::string_view sql) = 0;

    // Runs work in one transaction: committed when it returns, rolled back when it throws.
    template <class Work>
    auto transaction(Work&& work) {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                run("COMMIT");
            } else {
                auto result = work();
                run("COMMIT");
                return result;
            }
        } catch (...) {
            rollback_quietly();
            throw;
        }
    }

protected:
    virtual void begin() = 0;

private:
    void rollback_quietly() noexcept;
};

// A fixed set of connections shared by the blocking pool's threads.
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;
    ConnectionPool(Factory factory, std::size_t size);
    ~ConnectionPool();

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
    };

    // Waits for a free connection.
    Lease acquire();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// PostgreSQL for a postgresql:// (or postgres://) URL; SQLite at sqlite_path for an empty one.
ConnectionPool::Factory connection_factory(const std::string& database_url, const std::string& sqlite_path);

}  // namespace corvane::store
