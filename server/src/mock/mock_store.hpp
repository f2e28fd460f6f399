#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/connection.hpp"

// The mock_servers table: one row per mock server, its endpoints kept as one JSON list.
namespace corvane::mock::rows {

struct StoredMock {
    std::string guid;
    std::string owner_id;
    std::string name;
    std::string items;  // JSON array of endpoints
    std::string created_at;
    std::string last_update;
    std::int64_t version = 0;
};

std::optional<StoredMock> find(store::Connection& db, const std::string& guid);
// The row without its endpoints (items left empty), for a caller that has them prepared.
std::optional<StoredMock> find_head(store::Connection& db, const std::string& guid);
std::optional<StoredMock> find_by_owner(store::Connection& db, const std::string& owner_id);
// The version of every stored mock server, by guid.
std::vector<std::pair<std::string, std::int64_t>> versions(store::Connection& db);
// Throws UniqueViolation when the owner already has a mock server.
void insert(store::Connection& db, const StoredMock& mock);
// Writes only over the version that was read; false when another write came first.
bool replace(store::Connection& db, const StoredMock& mock, std::int64_t expected_version);

}  // namespace corvane::mock::rows
