#pragma once

#include <boost/json/array.hpp>
#include <boost/json/error.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::workspace {

// What the database keeps for a workspace: the document as the clients send it, and the
// requests that belong to no collection, which the document has no place for but change
// operations may still create, edit and later move into a collection.
struct StoredWorkspace {
    boost::json::object document;
    boost::json::array detached_requests;
};

// Parses JSON text with room for documents that nest folders deeper than Boost.JSON's
// default depth allows; sets error instead of throwing.
boost::json::value parse_json(std::string_view text, boost::json::error_code& error);

StoredWorkspace parse_stored(std::string_view text);
std::string serialize_stored(const StoredWorkspace& stored);
// The stored text from a document already serialised.
std::string compose_stored(std::string_view document_json, const boost::json::array& detached_requests);

struct Identity {
    std::string workspace_id;
    std::string workspace_name;
};

// The document as /get_user_set answers it: every missing member filled with its default,
// an empty `id` or `name` with the workspace's, and `user` the caller's profile.
boost::json::object for_client(const boost::json::object& document, const Identity& identity, boost::json::object user);

// Takes a document a client sent for storage; members the server fills on reading (`user`)
// are dropped. Returns the problem when the shape is wrong.
std::optional<std::string> accept_document(boost::json::value&& sent, boost::json::object& out);

// Checks of single wire records, shared with the change operations. Each returns the problem
// or nothing; `where` names the record in the message.
std::optional<std::string> request_problem(const boost::json::value& value, const std::string& where);
std::optional<std::string> collection_problem(const boost::json::value& value, const std::string& where);
std::optional<std::string> folder_problem(const boost::json::value& value, const std::string& where);
std::optional<std::string> environment_problem(const boost::json::value& value, const std::string& where);

}  // namespace corvane::workspace
