#include "mock/service.hpp"

#include <spdlog/spdlog.h>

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

Refusal not_found() {
    return {http::Status::not_found, "Mock server not found"};
}

rows::StoredMock owned(store::Connection& db, const store::Account& caller, const std::string& guid) {
    auto mock = guid.empty() ? std::nullopt : rows::find(db, guid);
    if (!mock || mock->owner_id != caller.id) throw not_found();
    return *mock;
}

json::array items_of(const rows::StoredMock& mock) {
    json::error_code error;
    bool repaired = false;
    auto items = util::read_stored_json(mock.items, error, repaired);
    // Never read as no endpoints: the next save would then replace them all.
    if (error || !items.is_array())
        throw std::runtime_error("the stored endpoints of mock server " + mock.guid + " cannot be read");
    if (repaired) spdlog::warn("event=mock_items_repaired guid={}", mock.guid);
    return std::move(items.as_array());
}

// The text to store for a mock's endpoints; refused when the server could not read it back
// (a body nested as deep as a request may carry it, one level more once stored).
std::string storable_items(const json::array& items) {
    auto text = json::serialize(items);
    json::error_code error;
    (void)util::parse_json(text, error);
    if (error)
        throw Refusal(http::Status::bad_request,
                      "The endpoints cannot be stored: " + util::json_limit_problem(error).value_or("not valid JSON"));
    return text;
}

json::object endpoint_fields_or_refuse(const json::object& fields, const std::string& where = {}) {
    auto endpoint = endpoint_from_fields(fields);
    if (!endpoint) throw Refusal(endpoint.refusal().status, where + endpoint.refusal().what());
    return std::move(endpoint.value());
}

}  // namespace

MockServers::MockServers(store::Database& database, MockDirectory& directory, std::string public_url)
    : database_(database), directory_(directory), public_url_(std::move(public_url)) {}

void MockServers::refresh() {
    auto published = directory_.versions();
    database_.with([&](store::Connection& db) {
        for (const auto& [guid, version] : rows::versions(db)) {
            const auto known = published.find(guid);
            const bool current = known != published.end() && known->second >= version;
            if (known != published.end()) published.erase(known);
            if (current) continue;
            const auto mock = rows::find(db, guid);
            if (!mock) continue;
            try {
                directory_.publish(guid, mock->version, items_of(*mock));
            } catch (const std::runtime_error& error) {
                // The table published before stays; the other mock servers still follow.
                spdlog::error("event=mock_refresh_failed guid={} what=\"{}\"", guid, error.what());
            }
        }
    });
    for (const auto& [gone, _] : published) directory_.remove(gone);
}

json::object MockServers::create(const store::Account& caller, const std::string& name) {
    rows::StoredMock mock;
    mock.guid = auth::new_uuid();
    mock.owner_id = caller.id;
    mock.name = name;
    mock.created_at = mock.last_update = util::iso_time();
    const auto examples = builtin_examples();
    mock.items = json::serialize(examples);
    database_.with([&](store::Connection& db) {
        if (rows::find_by_owner(db, caller.id))
            throw Refusal(http::Status::conflict, "Only one mock server is supported.");
        try {
            rows::insert(db, mock);
        } catch (const store::UniqueViolation&) {
            throw Refusal(http::Status::conflict, "Only one mock server is supported.");
        }
    });
    directory_.publish(mock.guid, mock.version, examples);
    const auto url = url_of(mock.guid);
    return {{"guid", mock.guid},
            {"name", mock.name},
            {"url", url},
            {"mock_url", url},
            {"examples", examples},
            {"created_at", mock.created_at},
            {"last_update", mock.last_update}};
}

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

std::optional<json::object> MockServers::detail(const store::Account& caller, const std::string& guid) {
    const auto mock = database_.with([&](store::Connection& db) { return rows::find(db, guid); });
    if (!mock || mock->owner_id != caller.id) return std::nullopt;
    const auto base = url_of(mock->guid);
    json::array items;
    for (const auto& item : items_of(*mock)) {
        auto endpoint = with_defaults(item.as_object());
        endpoint["url"] = base + "/" + normalized_path(endpoint.at("endpoint").as_string());
        items.push_back(std::move(endpoint));
    }
    return json::object{{"guid", mock->guid},
                        {"name", mock->name},
                        {"is_public", 0},
                        {"comments", nullptr},
                        {"created_at", mock->created_at},
                        {"last_update", mock->last_update},
                        {"url", base},
                        {"doc", {{"guid", mock->guid}, {"name", mock->name}, {"items", std::move(items)}}}};
}

template <class Change>
json::array MockServers::change_items(const store::Account& caller, const std::string& guid, Change&& change) {
    auto [items, version] = database_.with([&](store::Connection& db) {
        for (int attempt = 0; attempt < max_write_attempts; ++attempt) {
            auto mock = owned(db, caller, guid);
            auto items = items_of(mock);
            const auto read_version = mock.version;
            change(mock, items);
            mock.items = storable_items(items);
            mock.last_update = util::iso_time();
            if (rows::replace(db, mock, read_version)) return std::pair{std::move(items), read_version + 1};
        }
        throw Refusal(http::Status::service_unavailable, "The mock server is busy; try again");
    });
    directory_.publish(guid, version, items);
    return std::move(items);
}

json::object MockServers::add_endpoint(const store::Account& caller, const std::string& guid,
                                       const json::object& fields) {
    auto endpoint = endpoint_fields_or_refuse(fields);
    endpoint["guid"] = auth::new_uuid();
    endpoint["enabled"] = true;
    endpoint["created_at"] = endpoint["last_update"] = util::iso_time();
    change_items(caller, guid, [&](rows::StoredMock&, json::array& items) { items.push_back(endpoint); });
    return endpoint;
}

json::array MockServers::add_endpoints(const store::Account& caller, const std::string& guid,
                                       const json::array& items) {
    if (items.empty()) throw Refusal(http::Status::bad_request, "items must hold at least one endpoint");
    json::array added;
    const auto now = util::iso_time();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_object())
            throw Refusal(http::Status::bad_request, "items[" + std::to_string(i) + "] must be an object");
        auto endpoint = endpoint_fields_or_refuse(items[i].as_object(), "items[" + std::to_string(i) + "]: ");
        endpoint["guid"] = auth::new_uuid();
        endpoint["enabled"] = true;
        endpoint["created_at"] = endpoint["last_update"] = now;
        added.push_back(std::move(endpoint));
    }
    change_items(caller, guid, [&](rows::StoredMock&, json::array& stored) {
        for (const auto& endpoint : added) stored.push_back(endpoint);
    });
    return added;
}

json::object MockServers::update_endpoint(const store::Account& caller, const std::string& guid,
                                          const std::string& item_guid, bool enabled, const json::object& fields) {
    auto endpoint = endpoint_fields_or_refuse(fields);
    change_items(caller, guid, [&](rows::StoredMock&, json::array& items) {
        for (auto& item : items) {
            auto& stored = item.as_object();
            const auto* id = stored.if_contains("guid");
            if (item_guid.empty() || !id || !id->is_string() || id->get_string() != item_guid) continue;
            endpoint["guid"] = item_guid;
            endpoint["enabled"] = enabled;
            endpoint["created_at"] = stored.contains("created_at") ? stored.at("created_at") : json::value(nullptr);
            // The screens never send the description, so an update without one keeps the stored one.
            if (const auto* description = stored.if_contains("description");
                description && !endpoint.contains("description"))
                endpoint["description"] = *description;
            endpoint["last_update"] = util::iso_time();
            stored = endpoint;
            return;
        }
        throw Refusal(http::Status::not_found, "Endpoint not found");
    });
    return endpoint;
}

void MockServers::remove_endpoint(const store::Account& caller, const std::string& guid, const std::string& item_guid) {
    change_items(caller, guid, [&](rows::StoredMock&, json::array& items) {
        for (auto it = items.begin(); it != items.end(); ++it) {
            const auto* id = it->as_object().if_contains("guid");
            if (item_guid.empty() || !id || !id->is_string() || id->get_string() != item_guid) continue;
            items.erase(it);
            return;
        }
        throw Refusal(http::Status::not_found, "Endpoint not found");
    });
}

void MockServers::rename(const store::Account& caller, const std::string& guid, const std::string& name) {
    change_items(caller, guid, [&](rows::StoredMock& mock, json::array&) { mock.name = name; });
}

json::object MockServers::snapshot(const store::Account& caller, const std::string& guid) {
    const auto mock = database_.with([&](store::Connection& db) { return owned(db, caller, guid); });
    return {{"name", mock.name}, {"url", url_of(mock.guid)}, {"items", items_of(mock)}};
}

}  // namespace corvane::mock
