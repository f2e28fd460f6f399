/*
 * Lets a workspace owner hand out an invitation to one empty seat, and lets an account redeem it.
 * invite returns a new token but stores only its digest; join digests the token it is given and
 * finds the row by that. An invitation does not reserve its seat, so join settles races with
 * conditional updates and then makes the workspace the caller's current one.
 */
#include "workspace/invites.hpp"

#include "auth/secrets.hpp"
#include "auth/sessions.hpp"
#include "refusal.hpp"
#include "store/repositories.hpp"

namespace corvane::workspace {

namespace {

struct StoredInvite {
    std::string workspace_id;
    std::int64_t idx = 0;
    std::int64_t expires_at = 0;
    std::optional<std::string> used_by;
};

std::optional<StoredInvite> find_invite(store::Connection& db, const std::string& id_hash) {
    const auto result =
        db.run("SELECT workspace_id, idx, expires_at, used_by FROM workspace_invites WHERE id_hash = $1", {id_hash});
    if (result.rows.empty()) return std::nullopt;
    const auto& row = result.rows.front();
    // The last column is taken as it is rather than through text, so a NULL stays an empty
    // optional, meaning not used yet.
    return StoredInvite{row.text(0), row.integer(1), row.integer(2), row.columns.at(3)};
}

}  // namespace

Invitations::Invitations(store::Database& database, std::chrono::seconds lifetime)
    : database_(database), lifetime_(lifetime) {}

std::string Invitations::invite(const store::Account& caller, const std::string& workspace_id, std::int64_t idx) {
    if (workspace_id.empty()) throw Refusal(http::Status::bad_request, "ws_id must not be empty");
    if (idx < 0) throw Refusal(http::Status::bad_request, "idx must be 0 or more");
    const auto invite_id = auth::new_token();
    database_.with([&](store::Connection& db) {
        db.transaction([&] {
            const auto workspace = store::workspaces::find(db, workspace_id);
            // An unknown workspace, another owner and a workspace that is not the caller's current
            // one get the same answer.
            if (!workspace || workspace->owner_id != caller.id || caller.current_workspace_id != workspace_id)
                throw Refusal(http::Status::forbidden, "Only the owner of this workspace can invite");
            // Stays false both when no seat has this idx and when the seat is occupied.
            bool empty_seat = false;
            for (const auto& seat : store::workspaces::seats(db, workspace_id))
                empty_seat = empty_seat || (seat.idx == idx && !seat.account_id);
            if (!empty_seat)
                throw Refusal(http::Status::bad_request, "That seat is not an empty seat of the workspace");
            // Expiry is kept in unix seconds: made at 1000 with a lifetime of 3600, the invitation
            // expires at 4600, and join refuses it from that second on.
            db.run(
                "INSERT INTO workspace_invites (id_hash, workspace_id, idx, created_by, expires_at) "
                "VALUES ($1, $2, $3, $4, $5)",
                {auth::digest(invite_id), workspace_id, idx, caller.id, auth::unix_now() + lifetime_.count()});
        });
    });
    return invite_id;
}

void Invitations::join(const store::Account& caller, const std::string& invite_id) {
    database_.with([&](store::Connection& db) { db.transaction([&] { join(db, caller, invite_id); }); });
}

// Runs on the caller's connection and opens no transaction itself. It needs one that is undone on
// a throw, because the last refusal comes after the seat has been filled.
void Invitations::join(store::Connection& db, const store::Account& caller, const std::string& invite_id) {
    const auto id_hash = auth::digest(invite_id);
    const auto invite = invite_id.empty() ? std::nullopt : find_invite(db, id_hash);
    if (!invite) throw Refusal(http::Status::not_found, "Invitation not found");
    // Someone already seated there (the owner trying their own link, or the member who used it)
    // only switches to the workspace: the invitation stays for the person it was made for.
    if (store::workspaces::has_seat(db, invite->workspace_id, caller.id)) {
        // Comes before the used and expired checks, so a seated member can switch with an old
        // invitation too.
        store::accounts::set_current_workspace(db, caller.id, invite->workspace_id);
        return;
    }
    if (invite->used_by) throw Refusal(http::Status::gone, "Invitation already used");
    if (invite->expires_at <= auth::unix_now()) throw Refusal(http::Status::gone, "Invitation expired");
    // Conditional, so that two invitations to one seat cannot both fill it.
    const auto seated = db.run(
        "UPDATE workspace_seats SET account_id = $1 "
        "WHERE workspace_id = $2 AND idx = $3 AND account_id IS NULL",
        {caller.id, invite->workspace_id, invite->idx});
    // No row changes when the seat is occupied or no longer exists.
    if (seated.affected != 1) throw Refusal(http::Status::conflict, "That seat has been taken");
    // Only one caller can turn an unused invitation into a used one.
    if (db.run("UPDATE workspace_invites SET used_by = $1 WHERE id_hash = $2 AND used_by IS NULL", {caller.id, id_hash})
            .affected != 1)
        throw Refusal(http::Status::gone, "Invitation already used");
    store::accounts::set_current_workspace(db, caller.id, invite->workspace_id);
}

}  // namespace corvane::workspace
