/*
 * Maps accounts, sign-in tokens, signup challenges, workspaces and seats between their structs and
 * SQL rows. Lookups turn an empty result into nullopt or false, and rows are read by position, so
 * each SELECT list and the code that reads it must change together. Where callers may race, the
 * condition sits in the UPDATE itself and the affected count tells who won. No function here opens
 * a transaction, so a caller that needs several of them to succeed together must wrap them in one.
 */
#include "store/repositories.hpp"

#include "util/text.hpp"

namespace corvane::store {

namespace {

// Login names and e-mail addresses are unique regardless of case.
std::string case_key(std::string_view text) {
    // Stored keys and lookups both go through this function, so changing how it folds text would
    // leave existing rows unreachable.
    return util::ascii_lower(text);
}

// These strings are stored in tokens.kind and compared on lookup, so a new spelling would orphan
// stored tokens. A TokenKind added later would be stored as login_cookie until it gets its own
// case.
const char* kind_name(TokenKind kind) {
    return kind == TokenKind::access ? "access" : "login_cookie";
}

// The order must match the indexes in account_from. COALESCE is there because Account keeps the
// workspace id as a plain string, with empty meaning none.
constexpr auto account_columns = "id, login_name, email, nick_name, password_hash, COALESCE(current_workspace_id, '')";

// Column 4 is passed on as an optional, so an account without a password keeps nullopt.
Account account_from(const Row& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.columns.at(4), row.text(5)};
}

std::optional<Account> first_account(const Result& result) {
    if (result.rows.empty()) return std::nullopt;
    return account_from(result.rows.front());
}

}  // namespace

namespace accounts {

// One text can match the login name of one account and the e-mail of another, since each column is
// unique only by itself. The older account then wins.
std::optional<Account> find_by_login(Connection& db, const std::string& login_or_email) {
    static const std::string sql = std::string("SELECT ") + account_columns +
                                   " FROM accounts WHERE login_key = $1 OR email_key = $1 ORDER BY created_at LIMIT 1";
    return first_account(db.run(sql, {case_key(login_or_email)}));
}

std::optional<Account> find(Connection& db, const std::string& account_id) {
    static const std::string sql = std::string("SELECT ") + account_columns + " FROM accounts WHERE id = $1";
    return first_account(db.run(sql, {account_id}));
}

// Checks login names too, because find_by_login searches both columns and an address equal to
// another account's login name would be ambiguous there.
bool email_taken(Connection& db, const std::string& email) {
    const auto key = case_key(email);
    return !db.run("SELECT 1 FROM accounts WHERE email_key = $1 OR login_key = $1", {key}).rows.empty();
}

// A missing password and an empty workspace id are stored as NULL; reading turns them back into
// nullopt and an empty string.
void insert(Connection& db, const Account& account, std::int64_t now) {
    db.run(
        "INSERT INTO accounts (id, login_name, login_key, email, email_key, nick_name, password_hash, "
        "current_workspace_id, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
        {account.id, account.login_name, case_key(account.login_name), account.email, case_key(account.email),
         account.nick_name, account.password_hash ? Value(*account.password_hash) : Value(nullptr),
         account.current_workspace_id.empty() ? Value(nullptr) : Value(account.current_workspace_id), now});
}

void set_password_hash(Connection& db, const std::string& account_id, const std::string& hash) {
    db.run("UPDATE accounts SET password_hash = $1 WHERE id = $2", {hash, account_id});
}

void set_current_workspace(Connection& db, const std::string& account_id, const std::string& workspace_id) {
    db.run("UPDATE accounts SET current_workspace_id = $1 WHERE id = $2", {workspace_id, account_id});
}

}  // namespace accounts

namespace tokens {

void insert(Connection& db, const std::string& token_hash, const std::string& account_id, TokenKind kind,
            std::int64_t expires_at, const std::string& signin_id) {
    db.run("INSERT INTO tokens (token_hash, account_id, kind, expires_at, signin_id) VALUES ($1, $2, $3, $4, $5)",
           {token_hash, account_id, std::string(kind_name(kind)), expires_at, signin_id});
}

// Unknown, expired, revoked and wrong-kind tokens all give nullopt. A token with expires_at 1000
// is accepted at 999 and refused at 1000, the same moment from which delete_expired removes it.
std::optional<Holder> holder_of(Connection& db, const std::string& token_hash, TokenKind kind, std::int64_t now) {
    const auto result = db.run(
        "SELECT account_id, COALESCE(signin_id, '') FROM tokens "
        "WHERE token_hash = $1 AND kind = $2 AND revoked = 0 AND expires_at > $3",
        {token_hash, std::string(kind_name(kind)), now});
    if (result.rows.empty()) return std::nullopt;
    return Holder{result.rows.front().text(0), result.rows.front().text(1)};
}

void set_signin(Connection& db, const std::string& token_hash, const std::string& signin_id) {
    db.run("UPDATE tokens SET signin_id = $1 WHERE token_hash = $2", {signin_id, token_hash});
}

// The first condition is needed for tokens whose signin_id is NULL: comparing with NULL never
// matches, so such a token revokes itself alone.
void revoke_signin(Connection& db, const std::string& token_hash) {
    db.run(
        "UPDATE tokens SET revoked = 1 WHERE token_hash = $1 OR signin_id = "
        "(SELECT signin_id FROM tokens WHERE token_hash = $1)",
        {token_hash});
}

void delete_expired(Connection& db, std::int64_t now) {
    db.run("DELETE FROM tokens WHERE expires_at <= $1", {now});
}

}  // namespace tokens

namespace challenges {

// The attempt count and consumed flag start from the column defaults of 0; the values in the
// struct are not written.
void insert(Connection& db, const SignupChallenge& challenge) {
    db.run(
        "INSERT INTO signup_challenges (id, name, email, password_hash, code_hash, expires_at) "
        "VALUES ($1, $2, $3, $4, $5, $6)",
        {challenge.id, challenge.name, challenge.email, challenge.password_hash, challenge.code_hash,
         challenge.expires_at});
}

// Expired and consumed challenges are returned as well, so the caller has to check both fields.
std::optional<SignupChallenge> find(Connection& db, const std::string& challenge_id) {
    const auto result = db.run(
        "SELECT id, name, email, password_hash, code_hash, expires_at, failed_attempts, consumed "
        "FROM signup_challenges WHERE id = $1",
        {challenge_id});
    if (result.rows.empty()) return std::nullopt;
    const auto& row = result.rows.front();
    return SignupChallenge{row.text(0), row.text(1),    row.text(2),    row.text(3),
                           row.text(4), row.integer(5), row.integer(6), row.integer(7) != 0};
}

// With a limit of 5, a stored count of 4 becomes 5 and gives true; the next call finds 5 < 5
// false, changes no row and gives false. An unknown or consumed challenge also gives false, but
// expiry is not looked at.
bool count_attempt(Connection& db, const std::string& challenge_id, std::int64_t limit) {
    return db.run(
                 "UPDATE signup_challenges SET failed_attempts = failed_attempts + 1 "
                 "WHERE id = $1 AND consumed = 0 AND failed_attempts < $2",
                 {challenge_id, limit})
               .affected == 1;
}

// Only the first caller finds consumed = 0; a later one changes no row and gets false.
bool consume(Connection& db, const std::string& challenge_id) {
    return db.run("UPDATE signup_challenges SET consumed = 1 WHERE id = $1 AND consumed = 0", {challenge_id})
               .affected == 1;
}

void delete_expired(Connection& db, std::int64_t now) {
    db.run("DELETE FROM signup_challenges WHERE expires_at <= $1", {now});
}

}  // namespace challenges

namespace workspaces {

// document_checked keeps its default of 0, so a new workspace counts as the older form and
// replace_checked_document refuses it until replace_document has written it once.
void insert(Connection& db, const Workspace& workspace, const std::string& document) {
    db.run("INSERT INTO workspaces (id, owner_id, name, seats, document, version) VALUES ($1, $2, $3, $4, $5, 1)",
           {workspace.id, workspace.owner_id, workspace.name, workspace.seats, document});
}

std::optional<Workspace> find(Connection& db, const std::string& workspace_id) {
    const auto result = db.run("SELECT id, owner_id, name, seats FROM workspaces WHERE id = $1", {workspace_id});
    if (result.rows.empty()) return std::nullopt;
    const auto& row = result.rows.front();
    return Workspace{row.text(0), row.text(1), row.text(2), row.integer(3)};
}

std::optional<StoredDocument> document(Connection& db, const std::string& workspace_id) {
    auto result = db.run("SELECT document, detached_requests, document_checked, version FROM workspaces WHERE id = $1",
                         {workspace_id});
    if (result.rows.empty()) return std::nullopt;
    // Not const, or the moves below would silently copy. Both text columns are NOT NULL, so their
    // optionals hold a value.
    auto& row = result.rows.front();
    // Moved out: a document may be tens of megabytes.
    return StoredDocument{std::move(*row.columns.at(0)), std::move(*row.columns.at(1)), row.integer(2) != 0,
                          row.integer(3)};
}

// If two callers both read version 7, the first write makes it 8 and the second no longer matches
// version = 7, so it gets false and must read again. An unknown workspace gives false too.
bool replace_document(Connection& db, const std::string& workspace_id, const std::string& document,
                      const std::string& detached_requests, std::int64_t expected_version) {
    return db.run(
                 "UPDATE workspaces SET document = $1, detached_requests = $2, document_checked = 1, "
                 "version = version + 1 WHERE id = $3 AND version = $4",
                 {document, detached_requests, workspace_id, expected_version})
               .affected == 1;
}

// The version still goes up, so a replace_document based on an earlier read fails instead of
// overwriting this write.
bool replace_checked_document(Connection& db, const std::string& workspace_id, const std::string& document) {
    return db.run("UPDATE workspaces SET document = $1, version = version + 1 WHERE id = $2 AND document_checked = 1",
                  {document, workspace_id})
               .affected == 1;
}

// A count of 3 creates idx 0, 1 and 2; zero or less creates none. Calling it again for the same
// workspace hits the primary key and throws UniqueViolation.
void create_seats(Connection& db, const std::string& workspace_id, std::int64_t seats) {
    for (std::int64_t idx = 0; idx < seats; ++idx) {
        db.run("INSERT INTO workspace_seats (workspace_id, idx) VALUES ($1, $2)", {workspace_id, idx});
    }
}

// Replaces whoever holds the seat. An idx that was never created changes nothing and reports no
// error.
void assign_seat(Connection& db, const std::string& workspace_id, std::int64_t idx, const std::string& account_id) {
    db.run("UPDATE workspace_seats SET account_id = $1 WHERE workspace_id = $2 AND idx = $3",
           {account_id, workspace_id, idx});
}

// The LEFT JOIN keeps empty seats in the list, with no account_id and with empty name and e-mail.
std::vector<Seat> seats(Connection& db, const std::string& workspace_id) {
    const auto result = db.run(
        "SELECT s.idx, s.account_id, COALESCE(a.nick_name, ''), COALESCE(a.email, '') FROM workspace_seats s "
        "LEFT JOIN accounts a ON a.id = s.account_id WHERE s.workspace_id = $1 ORDER BY s.idx",
        {workspace_id});
    std::vector<Seat> out;
    for (const auto& row : result.rows) out.push_back({row.integer(0), row.columns.at(1), row.text(2), row.text(3)});
    return out;
}

bool has_seat(Connection& db, const std::string& workspace_id, const std::string& account_id) {
    return !db.run("SELECT 1 FROM workspace_seats WHERE workspace_id = $1 AND account_id = $2",
                   {workspace_id, account_id})
                .rows.empty();
}

}  // namespace workspaces

}  // namespace corvane::store
