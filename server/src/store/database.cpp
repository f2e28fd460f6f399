#include "store/database.hpp"

#include <array>

namespace corvane::store {

namespace {

// Never edit a migration that has shipped; add the next one instead. Both databases read
// this SQL, so it keeps to what SQLite and PostgreSQL share (TEXT, BIGINT, ON CONFLICT).
constexpr std::array migrations{
    R"sql(
CREATE TABLE accounts (
  id TEXT PRIMARY KEY,
  login_name TEXT NOT NULL,
  login_key TEXT NOT NULL UNIQUE,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  nick_name TEXT NOT NULL,
  password_hash TEXT,
  current_workspace_id TEXT,
  created_at BIGINT NOT NULL
);
CREATE TABLE tokens (
  token_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  expires_at BIGINT NOT NULL,
  revoked BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX tokens_by_account ON tokens(account_id);
CREATE TABLE signup_challenges (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  email TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  expires_at BIGINT NOT NULL,
  failed_attempts BIGINT NOT NULL DEFAULT 0,
  consumed BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE workspaces (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  seats BIGINT NOT NULL,
  document TEXT NOT NULL,
  version BIGINT NOT NULL
);
CREATE TABLE workspace_seats (
  workspace_id TEXT NOT NULL REFERENCES workspaces(id) ON DELETE CASCADE,
  idx BIGINT NOT NULL,
  account_id TEXT REFERENCES accounts(id) ON DELETE SET NULL,
  PRIMARY KEY (workspace_id, idx)
);
CREATE INDEX seats_by_account ON workspace_seats(account_id);
)sql",
    R"sql(
CREATE INDEX tokens_by_expiry ON tokens(expires_at);
CREATE INDEX challenges_by_expiry ON signup_challenges(expires_at);
)sql",
    R"sql(
CREATE TABLE mock_servers (
  guid TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL UNIQUE REFERENCES accounts(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  items TEXT NOT NULL,
  created_at TEXT NOT NULL,
  last_update TEXT NOT NULL,
  version BIGINT NOT NULL
);
CREATE TABLE workspace_invites (
  id_hash TEXT PRIMARY KEY,
  workspace_id TEXT NOT NULL REFERENCES workspaces(id) ON DELETE CASCADE,
  idx BIGINT NOT NULL,
  created_by TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at BIGINT NOT NULL,
  used_by TEXT REFERENCES accounts(id) ON DELETE SET NULL
);
)sql",
    R"sql(
CREATE TABLE signin_states (
  state_key TEXT PRIMARY KEY,
  sealed TEXT NOT NULL,
  expires_at BIGINT NOT NULL
);
CREATE INDEX signin_states_by_expiry ON signin_states(expires_at);
CREATE TABLE rate_events (
  bucket TEXT NOT NULL,
  key_digest TEXT NOT NULL,
  at BIGINT NOT NULL
);
CREATE INDEX rate_events_by_key ON rate_events(bucket, key_digest, at);
CREATE INDEX rate_events_by_time ON rate_events(bucket, at);
)sql",
    // One counter row per key, so counting an attempt and reading the count is one statement
    // (a row lock on PostgreSQL, the write lock on SQLite) and parallel attempts cannot all
    // read the same count. Tokens of one sign-in share its id, so signing out ends them all.
    R"sql(
DROP TABLE rate_events;
CREATE TABLE rate_counters (
  bucket TEXT NOT NULL,
  key_digest TEXT NOT NULL,
  window_start BIGINT NOT NULL,
  hits BIGINT NOT NULL,
  PRIMARY KEY (bucket, key_digest)
);
CREATE INDEX rate_counters_by_time ON rate_counters(bucket, window_start);
ALTER TABLE tokens ADD COLUMN signin_id TEXT;
CREATE INDEX tokens_by_signin ON tokens(signin_id);
)sql",
    // The requests that belong to no collection get their own column, so a save never reads the
    // document it replaces. A row written in this form is marked checked and is sent as stored;
    // rows of the older one-text form are read (and repaired) as before until their next write.
    R"sql(
ALTER TABLE workspaces ADD COLUMN detached_requests TEXT NOT NULL DEFAULT '[]';
ALTER TABLE workspaces ADD COLUMN document_checked BIGINT NOT NULL DEFAULT 0;
)sql",
    // One row per mock endpoint, so a change of one endpoint writes that endpoint alone. A mock
    // server written in this form is marked; rows of the older form keep their endpoints in
    // mock_servers.items until their next write.
    R"sql(
CREATE TABLE mock_endpoints (
  mock_guid TEXT NOT NULL REFERENCES mock_servers(guid) ON DELETE CASCADE,
  ord BIGINT NOT NULL,
  item TEXT NOT NULL,
  PRIMARY KEY (mock_guid, ord)
);
ALTER TABLE mock_servers ADD COLUMN endpoints_in_rows BIGINT NOT NULL DEFAULT 0;
)sql",
};

bool names_postgres(const std::string& url) {
    return url.starts_with("postgresql://") || url.starts_with("postgres://");
}

}  // namespace

void migrate(Connection& connection) {
    connection.run_script("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY)");
    const auto current = connection.run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    const auto applied = current.rows.at(0).integer(0);
    for (std::int64_t version = applied + 1; version <= static_cast<std::int64_t>(migrations.size()); ++version) {
        connection.transaction([&] {
            connection.run_script(migrations.at(static_cast<std::size_t>(version - 1)));
            connection.run("INSERT INTO schema_migrations (version) VALUES ($1)", {version});
        });
    }
}

Database::Database(const std::string& database_url, const std::string& sqlite_path, std::size_t connections)
    : postgres_(names_postgres(database_url)), pool_(connection_factory(database_url, sqlite_path), connections) {
    with([](Connection& connection) { migrate(connection); });
}

}  // namespace corvane::store
