#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/connection.hpp"

// The mock_servers table, one row per mock server, and mock_endpoints, one row per endpoint in
// its order. Mock servers stored before endpoints had rows keep them as one JSON list in items.
namespace corvane::mock::rows {

struct StoredMock {
    std::string guid;
    std::string owner_id;
    std::string name;
    std::string items;  // JSON array of endpoints, for a row of the older form
    std::string created_at;
    std::string last_update;
    std::int64_t version = 0;
    bool endpoints_in_rows = false;
};

struct StoredEndpoint {
    std::int64_t ord = 0;
    std::string item;  // the endpoint's JSON text
};

std::optional<StoredMock> find(store::Connection& db, const std::string& guid);
std::optional<StoredMock> find_by_owner(store::Connection& db, const std::string& owner_id);
// The endpoint rows of a mock server in their order.
std::vector<StoredEndpoint> endpoints(store::Connection& db, const std::string& guid);
// The version of every stored mock server, by guid.
std::vector<std::pair<std::string, std::int64_t>> versions(store::Connection& db);
// Throws UniqueViolation when the owner already has a mock server. Its endpoints are added
// with insert_endpoint.
void insert(store::Connection& db, const StoredMock& mock);
// Writes name and last_update and counts the version up, only over the version that was read;
// false when another write came first. Marks the row as keeping its endpoints in rows.
bool replace(store::Connection& db, const StoredMock& mock, std::int64_t expected_version);
void insert_endpoint(store::Connection& db, const std::string& guid, const StoredEndpoint& endpoint);
void update_endpoint(store::Connection& db, const std::string& guid, const StoredEndpoint& endpoint);
void delete_endpoint(store::Connection& db, const std::string& guid, std::int64_t ord);
void delete_endpoints(store::Connection& db, const std::string& guid);

}  // namespace corvane::mock::rows
