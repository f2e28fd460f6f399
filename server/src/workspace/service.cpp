#include "workspace/service.hpp"

#include <spdlog/spdlog.h>

#include <boost/json/serialize.hpp>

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

StoredWorkspace parse_stored_of(const store::Workspace& workspace, std::string_view text) {
    auto stored = parse_stored(text);
    if (stored.repaired) spdlog::warn("event=workspace_repaired workspace_id={}", workspace.id);
    return stored;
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

boost::json::object Documents::read(const store::Account& caller) {
    return database_.with([&](store::Connection& db) {
        const auto workspace = seated_workspace(db, caller);
        const auto stored = store::workspaces::document(db, workspace.id);
        if (!stored) throw Refusal(http::Status::not_found, "Workspace not found");
        auto parsed = parse_stored_of(workspace, stored->document);
        return for_client(parsed.document, {workspace.id, workspace.name},
                          user_profile(caller, workspace.owner_id == caller.id));
    });
}

template <class Change>
void Documents::write(const store::Account& caller, Change&& change) {
    database_.with([&](store::Connection& db) {
        const auto workspace = seated_workspace(db, caller);
        for (int attempt = 0; attempt < max_write_attempts; ++attempt) {
            const auto stored = store::workspaces::document(db, workspace.id);
            if (!stored) throw Refusal(http::Status::not_found, "Workspace not found");
            const auto text = change(workspace, stored->document);
            // What is stored must read back, or the workspace would be lost to every seat.
            if (auto problem = unreadable_problem(text)) throw Refusal(http::Status::bad_request, *problem);
            if (store::workspaces::replace_document(db, workspace.id, text, stored->version)) return;
        }
        throw Refusal(http::Status::service_unavailable, "The workspace is busy; try again");
    });
}

void Documents::save(const store::Account& caller, const boost::json::object& document) {
    // Serialised once, however often the write is redone. The requests outside every
    // collection are not in a snapshot, so they stay as stored.
    const auto text = boost::json::serialize(document);
    write(caller, [&](const store::Workspace& workspace, const std::string& stored) {
        return compose_stored(text, parse_stored_of(workspace, stored).detached_requests);
    });
}

std::vector<ChangeResult> Documents::commit(const store::Account& caller, const boost::json::array& changes) {
    std::vector<ChangeResult> results;
    write(caller, [&](const store::Workspace& workspace, const std::string& text) {
        auto stored = parse_stored_of(workspace, text);
        results = apply_changes(stored, changes);
        return serialize_stored(stored);
    });
    return results;
}

void Documents::update(const store::Account& caller, const std::function<void(StoredWorkspace&)>& change) {
    write(caller, [&](const store::Workspace& workspace, const std::string& text) {
        auto stored = parse_stored_of(workspace, text);
        change(stored);
        return serialize_stored(stored);
    });
}

}  // namespace corvane::workspace
