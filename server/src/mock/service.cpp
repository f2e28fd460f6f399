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

// Values come from the server's reader, so their numbers are finite and the depth is all that
// could keep the stored list from reading back: one level more than the endpoint's own.
void refuse_unstorable(const json::object& endpoint) {
    if (util::json_nesting(endpoint) + 1 > util::max_json_depth)
        throw Refusal(http::Status::bad_request,
                      "The endpoints cannot be stored: " +
                          util::json_limit_problem(json::error::too_deep).value_or("not valid JSON"));
}

json::object stored_object(const PreparedEndpoint& endpoint) {
    json::error_code error;
    bool repaired = false;
    auto value = util::read_stored_json(endpoint.stored, error, repaired);
    // Its text was serialised from a value the server read, so it reads back.
    if (error || !value.is_object()) throw std::runtime_error("a stored mock endpoint cannot be read");
    return std::move(value.as_object());
}

using Endpoints = std::vector<std::shared_ptr<const PreparedEndpoint>>;

Endpoints::iterator find_endpoint(Endpoints& endpoints, const std::string& item_guid) {
    const auto found =
        std::ranges::find_if(endpoints, [&](const auto& endpoint) { return endpoint->guid == item_guid; });
    if (item_guid.empty() || found == endpoints.end()) throw Refusal(http::Status::not_found, "Endpoint not found");
    return found;
}

json::object endpoint_fields_or_refuse(const json::object& fields, const std::string& where = {}) {
    auto endpoint = endpoint_from_fields(fields);
    if (!endpoint) throw Refusal(endpoint.refusal().status, where + endpoint.refusal().what());
    return std::move(endpoint.value());
}

}  // namespace

MockServers::MockServers(store::Database& database, MockDirectory& directory, std::string public_url)
    : database_(database), directory_(directory), public_url_(std::move(public_url)) {}

std::optional<MockServers::Current> MockServers::current(store::Connection& db, const std::string& guid) {
    auto head = guid.empty() ? std::nullopt : rows::find_head(db, guid);
    if (!head) return std::nullopt;
    auto known = prepared_.find(guid);
    if (known && known->version == head->version) return Current{std::move(*head), std::move(known)};
    auto mock = rows::find(db, guid);
    if (!mock) return std::nullopt;
    auto list = prepare_list(mock->version, items_of(*mock), url_of(guid), known.get());
    prepared_.keep(guid, list);
    mock->items.clear();
    return Current{std::move(*mock), std::move(list)};
}

void MockServers::refresh() {
    auto published = directory_.versions();
    database_.with([&](store::Connection& db) {
        for (const auto& [guid, version] : rows::versions(db)) {
            const auto known = published.find(guid);
            const bool up_to_date = known != published.end() && known->second >= version;
            if (known != published.end()) published.erase(known);
            if (up_to_date) continue;
            try {
                if (const auto found = current(db, guid))
                    directory_.publish(guid, found->list->version, found->list->table());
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
    const auto url = url_of(mock.guid);
    const auto list = prepare_list(mock.version, examples, url, nullptr);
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
    const auto quoted = [](std::string_view text) { return json::serialize(json::string(text)); };
    const auto guid_text = quoted(mock.guid);
    const auto name_text = quoted(mock.name);
    const auto items = found->list->sent_text();
    std::string out;
    out.reserve(items.size() + 512);
    out.append(R"({"guid":)").append(guid_text);
    out.append(R"(,"name":)").append(name_text);
    out.append(R"(,"is_public":0,"comments":null,"created_at":)").append(quoted(mock.created_at));
    out.append(R"(,"last_update":)").append(quoted(mock.last_update));
    out.append(R"(,"url":)").append(quoted(url_of(mock.guid)));
    out.append(R"(,"doc":{"guid":)").append(guid_text);
    out.append(R"(,"name":)").append(name_text);
    out.append(R"(,"items":)").append(items).append("}}");
    return out;
}

template <class Change>
void MockServers::change_items(const store::Account& caller, const std::string& guid, Change&& change) {
    const auto list = database_.with([&](store::Connection& db) {
        for (int attempt = 0; attempt < max_write_attempts; ++attempt) {
            auto found = current(db, guid);
            if (!found || found->mock.owner_id != caller.id) throw not_found();
            auto& mock = found->mock;
            auto next = std::make_shared<EndpointList>(*found->list);
            change(mock, next->endpoints);
            next->version = mock.version + 1;
            mock.items = next->stored_text();
            mock.last_update = util::iso_time();
            if (rows::replace(db, mock, mock.version)) return std::shared_ptr<const EndpointList>(std::move(next));
        }
        throw Refusal(http::Status::service_unavailable, "The mock server is busy; try again");
    });
    prepared_.keep(guid, list);
    directory_.publish(guid, list->version, list->table());
}

json::object MockServers::add_endpoint(const store::Account& caller, const std::string& guid,
                                       const json::object& fields) {
    auto endpoint = endpoint_fields_or_refuse(fields);
    endpoint["guid"] = auth::new_uuid();
    endpoint["enabled"] = true;
    endpoint["created_at"] = endpoint["last_update"] = util::iso_time();
    refuse_unstorable(endpoint);
    const auto prepared = prepare(endpoint, url_of(guid));
    change_items(caller, guid, [&](rows::StoredMock&, Endpoints& endpoints) { endpoints.push_back(prepared); });
    return endpoint;
}

json::array MockServers::add_endpoints(const store::Account& caller, const std::string& guid,
                                       const json::array& items) {
    if (items.empty()) throw Refusal(http::Status::bad_request, "items must hold at least one endpoint");
    json::array added;
    Endpoints prepared;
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
        prepared.push_back(prepare(endpoint, base));
        added.push_back(std::move(endpoint));
    }
    change_items(caller, guid, [&](rows::StoredMock&, Endpoints& endpoints) {
        endpoints.insert(endpoints.end(), prepared.begin(), prepared.end());
    });
    return added;
}

json::object MockServers::update_endpoint(const store::Account& caller, const std::string& guid,
                                          const std::string& item_guid, bool enabled, const json::object& fields) {
    auto endpoint = endpoint_fields_or_refuse(fields);
    const auto base = url_of(guid);
    change_items(caller, guid, [&](rows::StoredMock&, Endpoints& endpoints) {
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
        refuse_unstorable(endpoint);
        *found = prepare(endpoint, base);
    });
    return endpoint;
}

void MockServers::remove_endpoint(const store::Account& caller, const std::string& guid, const std::string& item_guid) {
    change_items(caller, guid, [&](rows::StoredMock&, Endpoints& endpoints) {
        endpoints.erase(find_endpoint(endpoints, item_guid));
    });
}

void MockServers::rename(const store::Account& caller, const std::string& guid, const std::string& name) {
    change_items(caller, guid, [&](rows::StoredMock& mock, Endpoints&) { mock.name = name; });
}

json::object MockServers::snapshot(const store::Account& caller, const std::string& guid) {
    const auto mock = database_.with([&](store::Connection& db) { return owned(db, caller, guid); });
    return {{"name", mock.name}, {"url", url_of(mock.guid)}, {"items", items_of(mock)}};
}

}  // namespace corvane::mock
