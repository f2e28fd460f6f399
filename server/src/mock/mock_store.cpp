#include "mock/mock_store.hpp"

namespace corvane::mock::rows {

namespace {

constexpr std::string_view columns = "guid, owner_id, name, items, created_at, last_update, version";

StoredMock from_row(const store::Row& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5), row.integer(6)};
}

std::optional<StoredMock> first(const store::Result& result) {
    if (result.rows.empty()) return std::nullopt;
    return from_row(result.rows.front());
}

}  // namespace

std::optional<StoredMock> find(store::Connection& db, const std::string& guid) {
    return first(db.run("SELECT " + std::string{columns} + " FROM mock_servers WHERE guid = $1", {guid}));
}

std::optional<StoredMock> find_head(store::Connection& db, const std::string& guid) {
    return first(db.run(
        "SELECT guid, owner_id, name, '', created_at, last_update, version FROM mock_servers WHERE guid = $1", {guid}));
}

std::optional<StoredMock> find_by_owner(store::Connection& db, const std::string& owner_id) {
    return first(db.run("SELECT " + std::string{columns} + " FROM mock_servers WHERE owner_id = $1", {owner_id}));
}

std::vector<std::pair<std::string, std::int64_t>> versions(store::Connection& db) {
    std::vector<std::pair<std::string, std::int64_t>> versions;
    for (const auto& row : db.run("SELECT guid, version FROM mock_servers").rows)
        versions.emplace_back(row.text(0), row.integer(1));
    return versions;
}

void insert(store::Connection& db, const StoredMock& mock) {
    db.run(
        "INSERT INTO mock_servers (guid, owner_id, name, items, created_at, last_update, version) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {mock.guid, mock.owner_id, mock.name, mock.items, mock.created_at, mock.last_update, mock.version});
}

bool replace(store::Connection& db, const StoredMock& mock, std::int64_t expected_version) {
    return db.run(
                 "UPDATE mock_servers SET name = $1, items = $2, last_update = $3, version = $4 "
                 "WHERE guid = $5 AND version = $6",
                 {mock.name, mock.items, mock.last_update, expected_version + 1, mock.guid, expected_version})
               .affected == 1;
}

}  // namespace corvane::mock::rows
