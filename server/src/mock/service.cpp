/*
 * Keeps each account's mock server and its endpoints in the database and hands the compiled tables
 * to the responder's directory. Most operations start at current, which reads the row and pairs it
 * with the prepared endpoints of exactly that version, from the cache or built anew. Every edit of
 * a stored server runs through change_items: it alters a copy of the endpoint list, writes it only
 * if the row's version has not moved, and retries otherwise. The cache and the directory are
 * updated after the database write, so a refused or failed write leaves the served answers as they
 * were. refresh brings in what other processes stored and drops servers whose rows are gone.
 */
#include "mock/service.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <stdexcept>

#include "auth/secrets.hpp"
#include "mock/mock_store.hpp"
#include "mock/model.hpp"
#include "refusal.hpp"
#include "util/iso_time.hpp"
#include "util/json.hpp"

namespace corvane::mock {

namespace json = boost::json;

namespace {

// Far more than two writers ever collide in practice; a bound keeps a livelock visible.
constexpr int max_write_attempts = 100;

// Thrown alike for an unknown guid and for one that belongs to another account, so a caller cannot
// learn that a foreign mock server exists.
Refusal not_found() {
    return {http::Status::not_found, "Mock server not found"};
}

using Items = std::vector<std::pair<std::int64_t, json::value>>;

// The endpoints of a mock server with their places, from their rows or, for a mock server of the
// older form, from its one list (placed by index).
Items items_of(store::Connection& db, const rows::StoredMock& mock) {
    // Collected over all texts read, so a server with several mended endpoints logs one warning
    // per load.
    bool repaired = false;
    const auto read = [&](std::string_view text) {
        json::error_code error;
        bool mended = false;
        auto value = util::read_stored_json(text, error, mended);
        // Never read as no endpoints: the next save would then replace them all.
        if (error) throw std::runtime_error("the stored endpoints of mock server " + mock.guid + " cannot be read");
        repaired = repaired || mended;
        return value;
    };
    Items items;
    if (mock.endpoints_in_rows) {
        // Nothing here sorts the rows, yet next_ord and write_difference both count on ascending
        // places, so rows::endpoints has to deliver them in that order.
        for (const auto& row : rows::endpoints(db, mock.guid)) items.emplace_back(row.ord, read(row.item));
    } else {
        auto list = read(mock.items);
        if (!list.is_array())
            throw std::runtime_error("the stored endpoints of mock server " + mock.guid + " cannot be read");
        // A list of three gets the places 0, 1 and 2. They become the places of the rows when the
        // first change stores them.
        std::int64_t ord = 0;
        for (auto& item : list.as_array()) items.emplace_back(ord++, std::move(item));
    }
    if (repaired) spdlog::warn("event=mock_items_repaired guid={}", mock.guid);
    return items;
}

// Values come from the server's reader, so their numbers are finite and the depth is all that
// could keep the stored list from reading back: one level more than the endpoint's own.
void refuse_unstorable(const json::object& endpoint) {
    if (util::json_nesting(endpoint) + 1 > util::max_json_depth)
        throw Refusal(http::Status::bad_request,
                      "The endpoints cannot be stored: " +
                          util::json_limit_problem(json::error::too_deep).value_or("not valid JSON"));
}

// Parses the text on each call and gives the caller a value of its own; the prepared endpoint,
// which other lists may share, stays untouched.
json::value stored_value(const PreparedEndpoint& endpoint) {
    json::error_code error;
    bool repaired = false;
    auto value = util::read_stored_json(endpoint.stored, error, repaired);
    // Its text was serialised from a value the server read, so it reads back.
    if (error) throw std::runtime_error("a stored mock endpoint cannot be read");
    return value;
}

// items_of accepts any JSON value as an endpoint, so a stored entry may be a plain number or text.
// Such an entry has no fields to carry over and ends in a runtime error, not in a Refusal blamed
// on the request.
json::object stored_object(const PreparedEndpoint& endpoint) {
    auto value = stored_value(endpoint);
    if (!value.is_object()) throw std::runtime_error("a stored mock endpoint is not an object");
    return std::move(value.as_object());
}

// Keeps the status of the refusal and puts where before its text, so a bad third entry of a batch
// is reported with "items[2]: " in front.
json::object endpoint_fields_or_refuse(const json::object& fields, const std::string& where = {}) {
    auto endpoint = endpoint_from_fields(fields);
    if (!endpoint) throw Refusal(endpoint.refusal().status, where + endpoint.refusal().what());
    return std::move(endpoint.value());
}

using Endpoints = std::vector<std::shared_ptr<const PreparedEndpoint>>;

// Returns the first match, as an iterator into the vector passed in, so it must be used before
// that vector changes size. An empty item_guid is refused even if a stored endpoint has an empty
// guid, which keeps such an entry from being edited by accident.
Endpoints::iterator find_endpoint(Endpoints& endpoints, const std::string& item_guid) {
    const auto found =
        std::ranges::find_if(endpoints, [&](const auto& endpoint) { return endpoint->guid == item_guid; });
    if (item_guid.empty() || found == endpoints.end()) throw Refusal(http::Status::not_found, "Endpoint not found");
    return found;
}

// The place after the last endpoint.
std::int64_t next_ord(const Endpoints& endpoints) {
    // Counts from the last place, not from the number of endpoints: places 0, 1 and 4 give 5,
    // where the size would give 3. Gaps are left open, so a new endpoint always sorts last.
    return endpoints.empty() ? 0 : endpoints.back()->ord + 1;
}

// Expects none of these places to be taken by the server's rows, and a transaction around it,
// since a failure midway would otherwise leave part of the list stored.
void insert_all(store::Connection& db, const std::string& guid, const Endpoints& endpoints) {
    for (const auto& endpoint : endpoints) rows::insert_endpoint(db, guid, {endpoint->ord, endpoint->stored});
}

// Writes the rows of the endpoints that differ between the two lists (each ordered by place):
// an endpoint left alone is the same prepared endpoint in both.
void write_difference(store::Connection& db, const std::string& guid, const Endpoints& before, const Endpoints& after) {
    // Walks both lists together by place. From 0, 1, 2 to 0, 2, 3: place 0 matches, 1 is missing
    // in after and is deleted, 2 matches, and 3 is inserted once before is used up. Unsorted input
    // would delete and insert the wrong rows.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i]->ord < after[j]->ord)) {
            rows::delete_endpoint(db, guid, before[i++]->ord);
        } else if (i == before.size() || after[j]->ord < before[i]->ord) {
            rows::insert_endpoint(db, guid, {after[j]->ord, after[j]->stored});
            ++j;
        } else {
            // Compares pointers, not texts. An edit therefore has to put a new prepared endpoint
            // in the list; one prepared again with equal text is still written.
            if (before[i] != after[j]) rows::update_endpoint(db, guid, {after[j]->ord, after[j]->stored});
            ++i;
            ++j;
        }
    }
}

}  // namespace

// Only references to the database and the directory are kept, so both must outlive this object.
// Nothing is published until refresh or a change does so.
MockServers::MockServers(store::Database& database, MockDirectory& directory, std::string public_url)
    : database_(database), directory_(directory), public_url_(std::move(public_url)) {}

// The row is read each time and its version decides whether the cached list still holds, so a
// change by another process is noticed here. An outdated list is passed on to prepare_list, where
// endpoints with unchanged text need not be prepared again.
std::optional<MockServers::Current> MockServers::current(store::Connection& db, const std::string& guid) {
    auto mock = guid.empty() ? std::nullopt : rows::find(db, guid);
    if (!mock) return std::nullopt;
    auto known = prepared_.find(guid);
    if (!known || known->version() != mock->version) {
        known = prepare_list(mock->version, items_of(db, *mock), url_of(guid), known.get());
        prepared_.keep(guid, known);
    }
    // endpoints_in_rows keeps its value, and change_items still needs it to choose between writing
    // differences and writing all rows.
    mock->items.clear();
    return Current{std::move(*mock), std::move(known)};
}

void MockServers::refresh() {
    // Must be read before the database. Servers are stored first and published second, so each
    // guid in this copy already had its row; taken afterwards, it could hold a server created in
    // between, which would then look deleted and be removed below.
    auto published = directory_.versions();
    database_.with([&](store::Connection& db) {
        for (const auto& [guid, version] : rows::versions(db)) {
            const auto known = published.find(guid);
            // With version 7 in the row, a published 7 or 8 is left alone and a published 6 is
            // loaded again.
            const bool up_to_date = known != published.end() && known->second >= version;
            // What remains in the copy after the loop counts as gone from the database. Erasing
            // before the load means that a server whose endpoints cannot be read is not removed
            // but keeps its earlier table.
            if (known != published.end()) published.erase(known);
            if (up_to_date) continue;
            try {
                if (const auto found = current(db, guid))
                    directory_.publish(guid, found->list->version(), found->list->table());
            } catch (const std::runtime_error& error) {
                // The table published before stays; the other mock servers still follow.
                spdlog::error("event=mock_refresh_failed guid={} what=\"{}\"", guid, error.what());
            }
        }
    });
    for (const auto& [gone, _] : published) {
        directory_.remove(gone);
        prepared_.forget(gone);
    }
}

// The list is prepared before the connection is taken, and the answer returns the examples as
// built in, without the endpoints' places.
json::object MockServers::create(const store::Account& caller, const std::string& name) {
    rows::StoredMock mock;
    mock.guid = auth::new_uuid();
    mock.owner_id = caller.id;
    mock.name = name;
    mock.created_at = mock.last_update = util::iso_time();
    const auto examples = builtin_examples();
    const auto url = url_of(mock.guid);
    Items items;
    // The size before the insertion is the place, so the examples get 0, 1, 2 and so on.
    for (const auto& example : examples) items.emplace_back(static_cast<std::int64_t>(items.size()), example);
    const auto list = prepare_list(mock.version, items, url, nullptr);
    database_.with([&](store::Connection& db) {
        // Two requests of one account can both pass this check. The unique constraint then stops
        // the second insert, and the catch below turns that into the same conflict.
        if (rows::find_by_owner(db, caller.id))
            throw Refusal(http::Status::conflict, "Only one mock server is supported.");
        try {
            db.transaction([&] {
                rows::insert(db, mock);
                insert_all(db, mock.guid, list->endpoints());
            });
        } catch (const store::UniqueViolation&) {
            throw Refusal(http::Status::conflict, "Only one mock server is supported.");
        }
    });
    prepared_.keep(mock.guid, list);
    directory_.publish(mock.guid, mock.version, list->table());
    return {{"guid", mock.guid},
            {"name", mock.name},
            {"url", url},
            {"mock_url", url},
            {"examples", examples},
            {"created_at", mock.created_at},
            {"last_update", mock.last_update}};
}

// Holds one entry or none, as an account has at most one server. The endpoints are not loaded, so
// this stays a single row read.
json::array MockServers::list(const store::Account& caller) {
    json::array mocks;
    const auto mock = database_.with([&](store::Connection& db) { return rows::find_by_owner(db, caller.id); });
    if (mock) {
        mocks.push_back(json::object{{"guid", mock->guid},
                                     {"name", mock->name},
                                     {"is_public", 0},
                                     {"comments", nullptr},
                                     {"created_at", mock->created_at},
                                     {"last_update", mock->last_update},
                                     {"url", url_of(mock->guid)}});
    }
    return mocks;
}

std::optional<std::string> MockServers::detail(const store::Account& caller, const std::string& guid) {
    auto found = database_.with([&](store::Connection& db) { return current(db, guid); });
    if (!found || found->mock.owner_id != caller.id) return std::nullopt;
    const auto& mock = found->mock;
    // Escapes as well as quotes: a name such as a"b becomes "a\"b". Every text taken from the row
    // must pass through it, because the answer is joined by hand; only the items go in raw, being
    // JSON already.
    const auto quoted = [](std::string_view text) { return json::serialize(json::string(text)); };
    const auto guid_text = quoted(mock.guid);
    const auto name_text = quoted(mock.name);
    const auto& items = found->list->sent_text();
    // Composed once into its final size: the list is the bulk of the answer.
    std::string out;
    // guid and name appear twice each; the 256 leaves room for the fixed keys, the times and the
    // rest of the url. Too low an estimate would only cost another allocation.
    out.reserve(items.size() + 2 * (guid_text.size() + name_text.size()) + public_url_.size() + 256);
    out.append(R"({"found":true,"mock":{"guid":)").append(guid_text);
    out.append(R"(,"name":)").append(name_text);
    out.append(R"(,"is_public":0,"comments":null,"created_at":)").append(quoted(mock.created_at));
    out.append(R"(,"last_update":)").append(quoted(mock.last_update));
    out.append(R"(,"url":)").append(quoted(url_of(mock.guid)));
    out.append(R"(,"doc":{"guid":)").append(guid_text);
    out.append(R"(,"name":)").append(name_text);
    out.append(R"(,"items":)").append(items).append("}}}");
    return out;
}

// Runs change on a copy of the current list and stores the result if no other writer came first.
// After a lost race change runs again on a freshly read row and list, so it must take places and
// iterators from its arguments each time. A Refusal thrown by it ends the call before anything is
// written.
template <class Change>
void MockServers::change_items(const store::Account& caller, const std::string& guid, Change&& change) {
    const auto list = database_.with([&](store::Connection& db) {
        for (int attempt = 0; attempt < max_write_attempts; ++attempt) {
            auto found = current(db, guid);
            if (!found || found->mock.owner_id != caller.id) throw not_found();
            auto& mock = found->mock;
            const auto& before = found->list->endpoints();
            auto endpoints = before;
            change(mock, endpoints);
            // Numbered one past the version read, so 4 leads to 5. current reuses the kept list
            // only while the row shows that same number.
            auto next = std::make_shared<const EndpointList>(mock.version + 1, std::move(endpoints));
            mock.last_update = util::iso_time();
            const bool written = db.transaction([&] {
                // Comes first in the transaction: when the version has moved, no endpoint row has
                // been touched and the next attempt starts over.
                if (!rows::replace(db, mock, mock.version)) return false;
                if (mock.endpoints_in_rows) {
                    write_difference(db, guid, before, next->endpoints());
                } else {
                    // The first write of a mock server of the older form gives its endpoints rows.
                    rows::delete_endpoints(db, guid);
                    insert_all(db, guid, next->endpoints());
                }
                return true;
            });
            if (written) return next;
        }
        throw Refusal(http::Status::service_unavailable, "The mock server is busy; try again");
    });
    // Writers may arrive here in another order than they committed. The directory ignores the
    // older table, and current compares the cached version with the row.
    prepared_.keep(guid, list);
    directory_.publish(guid, list->version(), list->table());
}

json::object MockServers::add_endpoint(const store::Account& caller, const std::string& guid,
                                       const json::object& fields) {
    auto endpoint = endpoint_fields_or_refuse(fields);
    // These assignments overwrite whatever the checked fields hold under the same keys. They are
    // made once, outside the change, so a retry stores the same guid and times that the caller
    // gets back.
    endpoint["guid"] = auth::new_uuid();
    endpoint["enabled"] = true;
    endpoint["created_at"] = endpoint["last_update"] = util::iso_time();
    refuse_unstorable(endpoint);
    const auto base = url_of(guid);
    change_items(caller, guid, [&](rows::StoredMock&, Endpoints& endpoints) {
        endpoints.push_back(prepare(endpoint, next_ord(endpoints), base));
    });
    return endpoint;
}

json::array MockServers::add_endpoints(const store::Account& caller, const std::string& guid,
                                       const json::array& items) {
    if (items.empty()) throw Refusal(http::Status::bad_request, "items must hold at least one endpoint");
    json::array added;
    const auto now = util::iso_time();
    const auto base = url_of(guid);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_object())
            throw Refusal(http::Status::bad_request, "items[" + std::to_string(i) + "] must be an object");
        auto endpoint = endpoint_fields_or_refuse(items[i].as_object(), "items[" + std::to_string(i) + "]: ");
        endpoint["guid"] = auth::new_uuid();
        endpoint["enabled"] = true;
        endpoint["created_at"] = endpoint["last_update"] = now;
        refuse_unstorable(endpoint);
        added.push_back(std::move(endpoint));
    }
    change_items(caller, guid, [&](rows::StoredMock&, Endpoints& endpoints) {
        // The place is worked out again after each push: a list ending at 4 gives 5, then 6, then
        // 7.
        for (const auto& endpoint : added) endpoints.push_back(prepare(endpoint, next_ord(endpoints), base));
    });
    return added;
}

json::object MockServers::update_endpoint(const store::Account& caller, const std::string& guid,
                                          const std::string& item_guid, bool enabled, const json::object& fields) {
    auto endpoint = endpoint_fields_or_refuse(fields);
    const auto base = url_of(guid);
    change_items(caller, guid, [&](rows::StoredMock&, Endpoints& endpoints) {
        // Points into the copied list. Replacing that entry at its old place is what
        // write_difference sees as a single row to update.
        const auto found = find_endpoint(endpoints, item_guid);
        // Only the endpoint replaced is read back; its guid was read from this same text.
        const auto stored = stored_object(**found);
        endpoint["guid"] = item_guid;
        endpoint["enabled"] = enabled;
        endpoint["created_at"] = stored.contains("created_at") ? stored.at("created_at") : json::value(nullptr);
        // The screens never send the description, so an update without one keeps the stored one.
        if (const auto* description = stored.if_contains("description");
            description && !endpoint.contains("description"))
            endpoint["description"] = *description;
        endpoint["last_update"] = util::iso_time();
        // Checked only here because the values carried over from the stored endpoint count towards
        // the depth too.
        refuse_unstorable(endpoint);
        *found = prepare(endpoint, (*found)->ord, base);
    });
    return endpoint;
}

void MockServers::remove_endpoint(const store::Account& caller, const std::string& guid, const std::string& item_guid) {
    change_items(caller, guid, [&](rows::StoredMock&, Endpoints& endpoints) {
        // The other endpoints keep their places, so one row is deleted and none is renumbered.
        endpoints.erase(find_endpoint(endpoints, item_guid));
    });
}

void MockServers::rename(const store::Account& caller, const std::string& guid, const std::string& name) {
    // The endpoints stay the same pointers, so for a server with rows no endpoint row is written,
    // though the version still rises and the table is published again.
    change_items(caller, guid, [&](rows::StoredMock& mock, Endpoints&) { mock.name = name; });
}

json::object MockServers::snapshot(const store::Account& caller, const std::string& guid) {
    const auto found = database_.with([&](store::Connection& db) { return current(db, guid); });
    if (!found || found->mock.owner_id != caller.id) throw not_found();
    json::array items;
    // Parsed after the connection is given back; the shared list is const, so a change made
    // meanwhile builds another one and does not disturb this loop.
    for (const auto& endpoint : found->list->endpoints()) items.push_back(stored_value(*endpoint));
    return {{"name", found->mock.name}, {"url", url_of(guid)}, {"items", std::move(items)}};
}

}  // namespace corvane::mock
