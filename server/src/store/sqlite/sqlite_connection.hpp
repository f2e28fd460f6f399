#pragma once

#include <map>
#include <string>

#include "store/connection.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace corvane::store {

// SQLite in WAL mode with foreign keys on; writers wait for each other (busy timeout).
class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;

    Result run(std::string_view sql, const Params& params = {}) override;
    void run_script(std::string_view sql) override;

protected:
    // IMMEDIATE takes the write lock at once, so two transactions never deadlock upgrading.
    void begin() override { run("BEGIN IMMEDIATE"); }

private:
    sqlite3_stmt* prepared(std::string_view sql);
    [[noreturn]] void fail(int code);

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace corvane::store
