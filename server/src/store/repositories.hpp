#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/connection.hpp"
#include "store/records.hpp"

// Reads and writes of the server's records, one function per statement, all on a given
// connection so that callers compose them into transactions.
namespace corvane::store {

namespace accounts {
// By login name or e-mail address, compared case-insensitively.
std::optional<Account> find_by_login(Connection& db, const std::string& login_or_email);
std::optional<Account> find(Connection& db, const std::string& account_id);
bool email_taken(Connection& db, const std::string& email);
// Throws UniqueViolation when the login name or e-mail is taken.
void insert(Connection& db, const Account& account, std::int64_t now);
void set_password_hash(Connection& db, const std::string& account_id, const std::string& hash);
void set_current_workspace(Connection& db, const std::string& account_id, const std::string& workspace_id);
}  // namespace accounts

namespace tokens {
// signin_id ties the tokens of one sign-in together: its login cookie token and every access
// token bought with it.
void insert(Connection& db, const std::string& token_hash, const std::string& account_id, TokenKind kind,
            std::int64_t expires_at, const std::string& signin_id);
struct Holder {
    std::string account_id;
    std::string signin_id;  // empty for tokens issued before sign-ins had ids
};
// The holder of a token of that kind that is neither expired nor revoked.
std::optional<Holder> holder_of(Connection& db, const std::string& token_hash, TokenKind kind, std::int64_t now);
void set_signin(Connection& db, const std::string& token_hash, const std::string& signin_id);
// Revokes the token and every other token of its sign-in.
void revoke_signin(Connection& db, const std::string& token_hash);
void delete_expired(Connection& db, std::int64_t now);
}  // namespace tokens

namespace challenges {
void insert(Connection& db, const SignupChallenge& challenge);
std::optional<SignupChallenge> find(Connection& db, const std::string& challenge_id);
// Counts one code attempt on an unused challenge, unless it has had `limit` already; false
// then. One statement, so parallel attempts cannot exceed the limit.
bool count_attempt(Connection& db, const std::string& challenge_id, std::int64_t limit);
// True for the one caller that consumed it.
bool consume(Connection& db, const std::string& challenge_id);
void delete_expired(Connection& db, std::int64_t now);
}  // namespace challenges

namespace workspaces {
void insert(Connection& db, const Workspace& workspace, const std::string& document);
std::optional<Workspace> find(Connection& db, const std::string& workspace_id);
std::optional<StoredDocument> document(Connection& db, const std::string& workspace_id);
// Writes the checked form only when the stored version is still expected_version; false when
// another write won.
bool replace_document(Connection& db, const std::string& workspace_id, const std::string& document,
                      const std::string& detached_requests, std::int64_t expected_version);
// Replaces the document of a workspace stored in the checked form, keeping its detached
// requests, whatever its version; false when it is stored in the older form.
bool replace_checked_document(Connection& db, const std::string& workspace_id, const std::string& document);
// Creates the empty seats 0 … seats-1 of a workspace.
void create_seats(Connection& db, const std::string& workspace_id, std::int64_t seats);
void assign_seat(Connection& db, const std::string& workspace_id, std::int64_t idx, const std::string& account_id);
std::vector<Seat> seats(Connection& db, const std::string& workspace_id);
// Whether the account holds a seat in the workspace.
bool has_seat(Connection& db, const std::string& workspace_id, const std::string& account_id);
}  // namespace workspaces

}  // namespace corvane::store
