#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <string>

#include "mock/mock_store.hpp"
#include "mock/prepared.hpp"
#include "mock/responder.hpp"
#include "store/database.hpp"
#include "store/records.hpp"

namespace corvane::mock {

// The mock servers of each user and their endpoints. Every change is stored first and then
// published to the responder's directory, so answers never wait on the database. Each endpoint
// is prepared once per stored text (see prepared.hpp), so a read or a change of one endpoint
// costs the copying of the others' texts, not their parsing.
// Blocking: call from the blocking pool. Refusals are thrown as Refusal.
class MockServers {
public:
    MockServers(store::Database& database, MockDirectory& directory, std::string public_url);

    // Publishes what the database holds that the responder does not have yet: at start every
    // mock server, later the changes other server processes made to a shared database.
    void refresh();

    boost::json::object create(const store::Account& caller, const std::string& name);
    boost::json::array list(const store::Account& caller);
    // The "/get_mock" answer's data for one of the caller's servers as JSON text (found, with
    // its detail), or nothing for an unknown or foreign guid.
    std::optional<std::string> detail(const store::Account& caller, const std::string& guid);
    // One endpoint from its fields; returns the stored endpoint with its new guid.
    boost::json::object add_endpoint(const store::Account& caller, const std::string& guid,
                                     const boost::json::object& fields);
    // Several endpoints at once; all are checked before any is stored.
    boost::json::array add_endpoints(const store::Account& caller, const std::string& guid,
                                     const boost::json::array& items);
    boost::json::object update_endpoint(const store::Account& caller, const std::string& guid,
                                        const std::string& item_guid, bool enabled, const boost::json::object& fields);
    void remove_endpoint(const store::Account& caller, const std::string& guid, const std::string& item_guid);
    void rename(const store::Account& caller, const std::string& guid, const std::string& name);
    // The server's name and endpoints, for turning it into a collection.
    boost::json::object snapshot(const store::Account& caller, const std::string& guid);

    [[nodiscard]] std::string url_of(const std::string& guid) const { return mock_url(public_url_, guid); }

private:
    struct Current {
        rows::StoredMock mock;  // items left empty: list holds the endpoints
        std::shared_ptr<const EndpointList> list;
    };
    // The row (without its stored text) and the endpoints of its version, or nothing.
    std::optional<Current> current(store::Connection& db, const std::string& guid);
    template <class Change>
    void change_items(const store::Account& caller, const std::string& guid, Change&& change);

    store::Database& database_;
    MockDirectory& directory_;
    std::string public_url_;
    PreparedLists prepared_;
};

}  // namespace corvane::mock
