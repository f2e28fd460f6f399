/*
 * Creates an account together with its first workspace and seats. The writes share the caller's
 * connection and open no transaction here, so a caller that needs all or nothing must open one.
 */
#include "auth/accounts.hpp"

#include "auth/secrets.hpp"
#include "auth/sessions.hpp"
#include "store/repositories.hpp"

namespace corvane::auth {

store::Account create_account(store::Connection& db, const NewAccount& fields, std::int64_t seats) {
    store::Account account{new_uuid(),       fields.login_name,    fields.email,
                           fields.nick_name, fields.password_hash, new_uuid()};
    // The workspace row points at its owner, so the account goes in first.
    auto without_workspace = account;
    // The first insert must not name a workspace that has no row yet; the id is set once that row
    // exists.
    without_workspace.current_workspace_id.clear();
    store::accounts::insert(db, without_workspace, unix_now());
    store::workspaces::insert(db, {account.current_workspace_id, account.id, "My Workspace", seats}, "{}");
    store::workspaces::create_seats(db, account.current_workspace_id, seats);
    // The owner takes seat 0, so the seats must be created first.
    store::workspaces::assign_seat(db, account.current_workspace_id, 0, account.id);
    store::accounts::set_current_workspace(db, account.id, account.current_workspace_id);
    return account;
}

}  // namespace corvane::auth
