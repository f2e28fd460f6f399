#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mock/responder.hpp"

// The endpoints of a mock server as the mock calls and the responder use them, made once per
// stored endpoint: a call that changes one endpoint, or reads them all, never parses, checks,
// serialises or compiles the others again.
namespace corvane::mock {

struct PreparedEndpoint {
    std::int64_t ord = 0;                       // its place among the mock server's endpoints
    std::string guid;                           // empty for the built-in examples
    std::string stored;                         // the endpoint's JSON text as stored
    std::string sent;                           // as "/get_mock" sends it: defaults filled, with its url
    std::shared_ptr<const RoutedAnswer> route;  // nothing when the responder does not answer it
};

// base_url is the mock server's, which each endpoint's url starts with.
std::shared_ptr<const PreparedEndpoint> prepare(const boost::json::value& item, std::int64_t ord,
                                                std::string_view base_url);

// The endpoints of one mock server at one stored version, in stored order. Immutable: a change
// makes a new list that shares the endpoints it leaves alone.
class EndpointList {
public:
    EndpointList(std::int64_t version, std::vector<std::shared_ptr<const PreparedEndpoint>> endpoints)
        : version_(version), endpoints_(std::move(endpoints)) {}

    [[nodiscard]] std::int64_t version() const { return version_; }
    [[nodiscard]] const std::vector<std::shared_ptr<const PreparedEndpoint>>& endpoints() const { return endpoints_; }
    [[nodiscard]] std::string stored_text() const;  // the JSON list to store
    // The JSON list "/get_mock" sends, joined at the first read of this version.
    [[nodiscard]] const std::string& sent_text() const;
    [[nodiscard]] std::shared_ptr<const MatchTable> table() const;

private:
    std::int64_t version_;
    std::vector<std::shared_ptr<const PreparedEndpoint>> endpoints_;
    mutable std::once_flag sent_joined_;
    mutable std::string sent_;
};

// The endpoints as read from the database (with their places, in order), sharing with `known`
// (an older list of the same mock server, or nothing) every endpoint unchanged in text and place.
std::shared_ptr<const EndpointList> prepare_list(std::int64_t version,
                                                 const std::vector<std::pair<std::int64_t, boost::json::value>>& items,
                                                 std::string_view base_url, const EndpointList* known);

// The newest list this process prepared for each mock server. A stored version has one
// content, so a list is used only for the version it was made from.
class PreparedLists {
public:
    [[nodiscard]] std::shared_ptr<const EndpointList> find(const std::string& guid) const;
    // Keeps the list unless a newer one is kept already.
    void keep(const std::string& guid, std::shared_ptr<const EndpointList> list);
    void forget(const std::string& guid);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const EndpointList>> lists_;
};

}  // namespace corvane::mock
