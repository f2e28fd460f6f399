#include "workspace/service.hpp"

#include <spdlog/spdlog.h>

#include "refusal.hpp"
#include "store/repositories.hpp"

namespace corvane::workspace {

namespace {

// Far more than two writers ever collide in practice; a bound keeps a livelock visible.
constexpr int max_write_attempts = 100;

store::Workspace seated_workspace(store::Connection& db, const store::Account& caller) {
    const auto& id = caller.current_workspace_id;
    auto found = id.empty() ? std::nullopt : store::workspaces::find(db, id);
    if (!found || !store::workspaces::has_seat(db, id, caller.id)) {
        throw Refusal(http::Status::forbidden, "No access to this workspace");
    }
    return *found;
}

store::StoredDocument stored_document(store::Connection& db, const store::Workspace& workspace) {
    auto stored = store::workspaces::document(db, workspace.id);
    if (!stored) throw Refusal(http::Status::not_found, "Workspace not found");
    return std::move(*stored);
}

// Only a text in the older one-text form can need repair: the checked form is written from
// values the server's reader produced.
StoredWorkspace parse_stored_of(const store::Workspace& workspace, const store::StoredDocument& stored) {
    auto parsed =
        stored.checked ? parse_stored(stored.document, stored.detached_requests) : parse_stored(stored.document);
    if (parsed.repaired) spdlog::warn("event=workspace_repaired workspace_id={}", workspace.id);
    return parsed;
}

// Reads the stored workspace, changes it and stores it, redone on the newer version when
// another write came first.
void write(store::Connection& db, const store::Workspace& workspace,
           const std::function<void(StoredWorkspace&)>& change) {
    for (int attempt = 0; attempt < max_write_attempts; ++attempt) {
        const auto stored = stored_document(db, workspace);
        auto parsed = parse_stored_of(workspace, stored);
        change(parsed);
        fill_defaults(parsed.document, workspace.name);
        // What is stored must read back, or the workspace would be lost to every seat.
        const auto document = storable_text(parsed.document);
        const auto detached = storable_text(parsed.detached_requests);
        if (store::workspaces::replace_document(db, workspace.id, document, detached, stored.version)) return;
    }
    throw Refusal(http::Status::service_unavailable, "The workspace is busy; try again");
}

}  // namespace

boost::json::object user_profile(const store::Account& account, bool owner) {
    return {{"id", account.id},
            {"login_name", account.login_name},
            {"email", account.email},
            {"display_name", account.nick_name},
            {"role", owner ? "owner" : "member"},
            {"is_active", true}};
}

std::string Documents::read(const store::Account& caller) {
    return database_.with([&](store::Connection& db) {
        const auto workspace = seated_workspace(db, caller);
        const auto stored = stored_document(db, workspace);
        const auto user = user_profile(caller, workspace.owner_id == caller.id);
        // A checked text was stored with its defaults filled and is sent as it is.
        if (stored.checked) return client_text(stored.document, workspace.id, user);
        auto parsed = parse_stored_of(workspace, stored);
        fill_defaults(parsed.document, workspace.name);
        return client_text(storable_text(parsed.document), workspace.id, user);
    });
}

void Documents::save(const store::Account& caller, boost::json::object document) {
    database_.with([&](store::Connection& db) {
        const auto workspace = seated_workspace(db, caller);
        fill_defaults(document, workspace.name);
        const auto text = storable_text(document);
        // A save replaces the whole document and leaves the requests outside every collection
        // as they are, so it needs neither the stored text nor a retry; one statement.
        if (store::workspaces::replace_checked_document(db, workspace.id, text)) return;
        // A workspace still in the older one-text form has its detached requests inside it.
        write(db, workspace, [&](StoredWorkspace& stored) { stored.document = document; });
    });
}

std::vector<ChangeResult> Documents::commit(const store::Account& caller, const boost::json::array& changes) {
    std::vector<ChangeResult> results;
    update(caller, [&](StoredWorkspace& stored) { results = apply_changes(stored, changes); });
    return results;
}

void Documents::update(const store::Account& caller, const std::function<void(StoredWorkspace&)>& change) {
    database_.with([&](store::Connection& db) { write(db, seated_workspace(db, caller), change); });
}

}  // namespace corvane::workspace
