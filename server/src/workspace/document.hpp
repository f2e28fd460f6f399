#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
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
    // The stored text held numbers or nesting the server no longer accepts and was repaired
    // as it was read (see util::read_stored_json); the next write stores the repair.
    bool repaired = false;
};

// A workspace as older servers stored it, in one text
// {"document": {...}, "detached_requests": [...]}. Throws when it is not one even after repair.
StoredWorkspace parse_stored(std::string_view text);
// A workspace stored as its document and its detached requests, each in a text of its own.
// Throws when they are not one even after repair.
StoredWorkspace parse_stored(std::string_view document_text, std::string_view detached_text);

// The text a document or a list is stored as, or the refusal (400) when the server could not
// read it back: a value of checked input fails only by nesting deeper than the reader allows.
std::string storable_text(const boost::json::object& document);
std::string storable_text(const boost::json::array& list);

// Levels of arrays and objects around records in a stored text. Counted as in the older one-text
// form {"document": {"collections": [...]}, "detached_requests": [...]}, a level more than the
// document and the detached requests now have, so a record that passes fits either form.
inline constexpr std::size_t detached_request_enclosing = 2;  // the text, its list
inline constexpr std::size_t top_record_enclosing = 3;        // the text, the document, its list
inline constexpr std::size_t child_enclosing = 2;             // a container record and its folders or requests list

// The problem when a record placed `enclosing` levels deep in the stored text would nest
// deeper than the server reads.
std::optional<std::string> nesting_problem(const boost::json::value& record, std::size_t enclosing,
                                           const std::string& where);

// Fills every missing member of a document with its default and an empty `name` with the
// workspace's, and drops the members each reader gets for itself (`id`, `user`). Done as the
// document is stored (workspace names never change), so it is read back without being parsed.
void fill_defaults(boost::json::object& document, std::string_view workspace_name);

// The document as /get_user_set answers it, from the text of a document with its defaults
// filled: `id` the workspace's and `user` the caller's profile put in front of its members.
std::string client_text(std::string_view filled_document, std::string_view workspace_id,
                        const boost::json::object& user);

// Takes a document a client sent for storage; members the server fills on reading (`id`,
// `user`) are dropped. Returns the problem when the shape is wrong.
std::optional<std::string> accept_document(boost::json::value&& sent, boost::json::object& out);

// Checks of single wire records, shared with the change operations and the imports. Each
// returns the problem or nothing; `where` names the record in the message. Requests need an
// HTTP token as method and header rows without CR, LF or NUL.
std::optional<std::string> request_problem(const boost::json::value& value, const std::string& where);
std::optional<std::string> collection_problem(const boost::json::value& value, const std::string& where);
// `level` is where the folder will sit: 1 directly in a collection, 2 in such a folder, …
std::optional<std::string> folder_problem(const boost::json::value& value, const std::string& where, int level = 1);
std::optional<std::string> environment_problem(const boost::json::value& value, const std::string& where);

// The checks of a collection or an environment that is added at the end of a workspace's
// list (imports): the record's own checks and the depth it will sit at.
std::optional<std::string> added_collection_problem(const boost::json::value& value, const std::string& where);
std::optional<std::string> added_environment_problem(const boost::json::value& value, const std::string& where);

}  // namespace corvane::workspace
