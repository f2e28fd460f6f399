#pragma once

#include <string>

#include "store/connection.hpp"

namespace corvane::store {

// The server's database: a pool of connections with the schema brought up to date at open.
class Database {
public:
    // database_url: postgresql://… for PostgreSQL; empty for SQLite at sqlite_path.
    Database(const std::string& database_url, const std::string& sqlite_path, std::size_t connections);

    // Runs work with a connection of its own; call only from the blocking pool.
    template <class Work>
    auto with(Work&& work) {
        auto lease = pool_.acquire();
        return work(*lease);
    }

    [[nodiscard]] bool is_postgres() const { return postgres_; }

private:
    bool postgres_;
    ConnectionPool pool_;
};

// Applies every migration newer than the database's schema version, each in a transaction.
void migrate(Connection& connection);

}  // namespace corvane::store
