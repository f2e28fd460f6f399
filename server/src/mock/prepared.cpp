/*
 * Makes, for each stored endpoint, the text to store, the text to send and the compiled route, and
 * gathers them in a list tied to one stored version. A new list takes over by pointer the entries
 * whose text and place are unchanged in an older one, so only the others are built. PreparedLists
 * keeps one list per guid under a mutex. Lists and entries are handed out as shared const objects,
 * so readers go on using them after the lock is released.
 */
#include "mock/prepared.hpp"

#include <boost/json/serialize.hpp>

#include "mock/model.hpp"

namespace corvane::mock {

namespace json = boost::json;

namespace {

template <class Text>
std::string joined(const std::vector<std::shared_ptr<const PreparedEndpoint>>& endpoints, Text text) {
    // Two brackets, and a comma counted for each text. Texts of 10 and 20 bytes reserve 34 for the
    // 33 that are written, so the string does not grow while it is filled.
    std::size_t size = 2;
    for (const auto& endpoint : endpoints) size += text(*endpoint).size() + 1;
    std::string out;
    out.reserve(size);
    out.push_back('[');
    for (const auto& endpoint : endpoints) {
        // Only the bracket is there before the first text. This relies on texts not being empty,
        // which serialised JSON never is.
        if (out.size() > 1) out.push_back(',');
        out.append(text(*endpoint));
    }
    out.push_back(']');
    return out;
}

// stored must be the serialised item; it is passed in so that prepare_list, which needs it for its
// lookup, does not make it twice.
std::shared_ptr<const PreparedEndpoint> prepared_from(const json::value& item, std::int64_t ord, std::string stored,
                                                      std::string_view base_url) {
    PreparedEndpoint prepared;
    prepared.ord = ord;
    prepared.stored = std::move(stored);
    prepared.route = route_of(item);
    const auto* object = item.if_object();
    // An item that is no object keeps its place in the list and is sent as stored, without guid,
    // url or route.
    if (!object) {
        prepared.sent = prepared.stored;
        return std::make_shared<const PreparedEndpoint>(std::move(prepared));
    }
    if (const auto* guid = object->if_contains("guid"); guid && guid->is_string()) prepared.guid = guid->get_string();
    auto sent = with_defaults(*object);
    if (const auto* path = sent.if_contains("endpoint"); path && path->is_string()) {
        std::string url{base_url};
        url.append("/").append(normalized_path(path->get_string()));
        // Only the sent text gets this url, so the stored text does not depend on base_url.
        sent["url"] = std::move(url);
    }
    prepared.sent = json::serialize(sent);
    return std::make_shared<const PreparedEndpoint>(std::move(prepared));
}

}  // namespace

std::shared_ptr<const PreparedEndpoint> prepare(const json::value& item, std::int64_t ord, std::string_view base_url) {
    return prepared_from(item, ord, json::serialize(item), base_url);
}

std::string EndpointList::stored_text() const {
    return joined(endpoints_, [](const PreparedEndpoint& endpoint) -> const std::string& { return endpoint.stored; });
}

const std::string& EndpointList::sent_text() const {
    // Concurrent first readers wait for a single join. After that sent_ is not written again, so
    // the returned reference holds for as long as the list does.
    std::call_once(sent_joined_, [this] {
        sent_ =
            joined(endpoints_, [](const PreparedEndpoint& endpoint) -> const std::string& { return endpoint.sent; });
    });
    return sent_;
}

// Shares the routes compiled by prepared_from, so building a table compiles nothing.
std::shared_ptr<const MatchTable> EndpointList::table() const {
    std::vector<std::shared_ptr<const RoutedAnswer>> routes;
    routes.reserve(endpoints_.size());
    for (const auto& endpoint : endpoints_)
        if (endpoint->route) routes.push_back(endpoint->route);
    return std::make_shared<const MatchTable>(std::move(routes));
}

std::shared_ptr<const EndpointList> prepare_list(std::int64_t version,
                                                 const std::vector<std::pair<std::int64_t, json::value>>& items,
                                                 std::string_view base_url, const EndpointList* known) {
    // Keys and values point into known, which must stay alive until the return. A reused entry
    // keeps its url, so known must have been made with the same base_url.
    std::unordered_map<std::string_view, const std::shared_ptr<const PreparedEndpoint>*> reusable;
    if (known)
        for (const auto& endpoint : known->endpoints()) reusable.try_emplace(endpoint->stored, &endpoint);
    std::vector<std::shared_ptr<const PreparedEndpoint>> endpoints;
    endpoints.reserve(items.size());
    for (const auto& [ord, item] : items) {
        auto text = json::serialize(item);
        const auto found = reusable.find(text);
        // The place is part of the immutable entry, so a moved endpoint is built anew. Of two
        // equal texts at places 1 and 2 only the first is in the map, and the second is built
        // again.
        if (found != reusable.end() && (*found->second)->ord == ord)
            endpoints.push_back(*found->second);
        else
            endpoints.push_back(prepared_from(item, ord, std::move(text), base_url));
    }
    return std::make_shared<const EndpointList>(version, std::move(endpoints));
}

std::shared_ptr<const EndpointList> PreparedLists::find(const std::string& guid) const {
    const std::lock_guard lock(mutex_);
    const auto found = lists_.find(guid);
    return found == lists_.end() ? nullptr : found->second;
}

void PreparedLists::keep(const std::string& guid, std::shared_ptr<const EndpointList> list) {
    const std::lock_guard lock(mutex_);
    // A new guid gets an empty pointer here, which the next line fills. With version 7 kept, a
    // late 6 or another 7 changes nothing.
    auto& kept = lists_[guid];
    if (!kept || kept->version() < list->version()) kept = std::move(list);
}

void PreparedLists::forget(const std::string& guid) {
    const std::lock_guard lock(mutex_);
    lists_.erase(guid);
}

}  // namespace corvane::mock
