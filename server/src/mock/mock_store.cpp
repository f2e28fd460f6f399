#include "mock/mock_store.hpp"

namespace corvane::mock::rows {

namespace {

constexpr std::string_view columns = "guid, owner_id, name, items, created_at, last_update, version, endpoints_in_rows";

StoredMock from_row(const store::Row& row) {
    return {row.text(0), row.text(1), row.text(2),    row.text(3),
            row.text(4), row.text(5), row.integer(6), row.integer(7) != 0};
}

std::optional<StoredMock> first(const store::Result& result) {
    if (result.rows.empty()) return std::nullopt;
    return from_row(result.rows.front());
}

}  // namespace

std::optional<StoredMock> find(store::Connection& db, const std::string& guid) {
    return first(db.run("SELECT " + std::string{columns} + " FROM mock_servers WHERE guid = $1", {guid}));
}

std::optional<StoredMock> find_by_owner(store::Connection& db, const std::string& owner_id) {
    return first(db.run("SELECT " + std::string{columns} + " FROM mock_servers WHERE owner_id = $1", {owner_id}));
}

std::vector<StoredEndpoint> endpoints(store::Connection& db, const std::string& guid) {
    std::vector<StoredEndpoint> endpoints;
    for (const auto& row :
         db.run("SELECT ord, item FROM mock_endpoints WHERE mock_guid = $1 ORDER BY ord", {guid}).rows)
        endpoints.push_back({row.integer(0), row.text(1)});
    return endpoints;
}

std::vector<std::pair<std::string, std::int64_t>> versions(store::Connection& db) {
    std::vector<std::pair<std::string, std::int64_t>> versions;
    for (const auto& row : db.run("SELECT guid, version FROM mock_servers").rows)
        versions.emplace_back(row.text(0), row.integer(1));
    return versions;
}

void insert(store::Connection& db, const StoredMock& mock) {
    db.run(
        "INSERT INTO mock_servers (guid, owner_id, name, items, created_at, last_update, version, endpoints_in_rows) "
        "VALUES ($1, $2, $3, '[]', $4, $5, $6, 1)",
        {mock.guid, mock.owner_id, mock.name, mock.created_at, mock.last_update, mock.version});
}

bool replace(store::Connection& db, const StoredMock& mock, std::int64_t expected_version) {
    return db.run(
                 "UPDATE mock_servers SET name = $1, items = '[]', last_update = $2, version = $3, "
                 "endpoints_in_rows = 1 WHERE guid = $4 AND version = $5",
                 {mock.name, mock.last_update, expected_version + 1, mock.guid, expected_version})
               .affected == 1;
}

void insert_endpoint(store::Connection& db, const std::string& guid, const StoredEndpoint& endpoint) {
    db.run("INSERT INTO mock_endpoints (mock_guid, ord, item) VALUES ($1, $2, $3)",
           {guid, endpoint.ord, endpoint.item});
}

void update_endpoint(store::Connection& db, const std::string& guid, const StoredEndpoint& endpoint) {
    db.run("UPDATE mock_endpoints SET item = $1 WHERE mock_guid = $2 AND ord = $3",
           {endpoint.item, guid, endpoint.ord});
}

void delete_endpoint(store::Connection& db, const std::string& guid, std::int64_t ord) {
    db.run("DELETE FROM mock_endpoints WHERE mock_guid = $1 AND ord = $2", {guid, ord});
}

void delete_endpoints(store::Connection& db, const std::string& guid) {
    db.run("DELETE FROM mock_endpoints WHERE mock_guid = $1", {guid});
}

}  // namespace corvane::mock::rows
