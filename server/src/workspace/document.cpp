/*
 * Checks workspace JSON before it is stored, and turns it into stored text and back.
 * accept_document walks a client's collections, folders, requests and environments and hands the
 * document over once no check objects; fill_defaults completes it and storable_text serializes it.
 * parse_stored reads such text back, while client_text builds an answer from the text without
 * parsing it. The checks return the first problem as a message whose path grows on the way down,
 * so an empty optional means success. Member kinds are checked first, since later steps call
 * as_array and as_string relying on them.
 */
#include "workspace/document.hpp"

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <stdexcept>
#include <type_traits>

#include "refusal.hpp"
#include "util/json.hpp"
#include "util/text.hpp"

namespace corvane::workspace {

namespace json = boost::json;

namespace {

using Problem = std::optional<std::string>;

// Folders may nest; past this depth a document is refused rather than walked.
constexpr int max_folder_depth = 64;

// The two kinds with null accept a member sent as null; for the others null is a wrong type, even
// where the member may be left out.
enum class Kind { text, text_or_null, boolean, number_or_null, object, array };

bool is(const json::value& value, Kind kind) {
    switch (kind) {
        case Kind::text:
            return value.is_string();
        case Kind::text_or_null:
            return value.is_string() || value.is_null();
        case Kind::boolean:
            return value.is_bool();
        case Kind::number_or_null:
            return value.is_number() || value.is_null();
        case Kind::object:
            return value.is_object();
        case Kind::array:
            return value.is_array();
    }
    // Reached only by a value that names no enumerator; it matches nothing.
    return false;
}

// The words complete "must be ..." in check_members, so they carry their article.
const char* describe(Kind kind) {
    switch (kind) {
        case Kind::text:
            return "a text";
        case Kind::text_or_null:
            return "a text or null";
        case Kind::boolean:
            return "a boolean";
        case Kind::number_or_null:
            return "a number or null";
        case Kind::object:
            return "an object";
        case Kind::array:
            return "a list";
    }
    return "";
}

struct MemberRule {
    std::string_view name;
    Kind kind;
    // Optional unless a rule says otherwise, so a rule of two parts such as {"name", Kind::text}
    // lets the member be absent.
    bool required = false;
};

// Tests the rules in order and returns the first failure. Members that no rule names are neither
// refused nor removed here. With where as "workspace.collections[0]", a name of 5 gives
// "workspace.collections[0].name must be a text".
Problem check_members(const json::object& object, std::initializer_list<MemberRule> rules, const std::string& where) {
    for (const auto& rule : rules) {
        const auto* value = object.if_contains(rule.name);
        if (value == nullptr) {
            if (rule.required) return where + "." + std::string(rule.name) + " is missing";
            continue;
        }
        // A present member is checked even when it is optional. An empty text passes, an empty id
        // included.
        if (!is(*value, rule.kind)) return where + "." + std::string(rule.name) + " must be " + describe(rule.kind);
    }
    return std::nullopt;
}

// Header rows get the extra check for line breaks; plain rows, such as variables and form data,
// may contain them.
enum class Rows { plain, headers };

// Checks a list of rows whose three known members are all optional. The owner must have passed
// check_members first, because as_array throws when the member is not a list. A missing list is no
// problem.
Problem rows_problem(const json::object& owner, std::string_view member, const std::string& where,
                     Rows kind = Rows::plain) {
    const auto* rows = owner.if_contains(member);
    if (rows == nullptr) return std::nullopt;
    const auto& list = rows->as_array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto row_where = where + "." + std::string(member) + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) return row_where + " must be an object";
        const auto& row = list[i].as_object();
        if (auto problem = check_members(row, {{"key", Kind::text}, {"value", Kind::text}, {"enabled", Kind::boolean}},
                                         row_where)) {
            return problem;
        }
        if (kind != Rows::headers) continue;
        // A line break would end the header line in the clients' native fetch and start another.
        for (const std::string_view part : {"key", "value"}) {
            // check_members has just shown that both parts, where present, are texts, so as_string
            // cannot throw.
            const auto* text = row.if_contains(part);
            if (text != nullptr && util::has_line_break_or_nul(text->as_string()))
                return row_where + "." + std::string(part) + " must not contain CR, LF or NUL";
        }
    }
    return std::nullopt;
}

// Runs item_problem on the items in order up to the first problem, adding the index to the path.
// The depth is handed on unchanged; folder_at raises it before going down a level. The member must
// already be known to be a list if present.
Problem list_problem(const json::object& owner, std::string_view member, const std::string& where,
                     Problem (*item_problem)(const json::value&, const std::string&, int), int depth) {
    const auto* items = owner.if_contains(member);
    if (items == nullptr) return std::nullopt;
    const auto& list = items->as_array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (auto problem =
                item_problem(list[i], where + "." + std::string(member) + "[" + std::to_string(i) + "]", depth)) {
            return problem;
        }
    }
    return std::nullopt;
}

// Gives request_problem the signature list_problem calls. The check does not descend into folders,
// so the depth is ignored.
Problem request_at(const json::value& value, const std::string& where, int) {
    return request_problem(value, where);
}

// Checks a folder and, through list_problem, the folders inside it, the two calling each other.
// The depth is this folder's own level: one at 64 passes, and a folder inside that one arrives
// with 65 and is refused.
Problem folder_at(const json::value& value, const std::string& where, int depth) {
    // Tested before the folder is looked into, so the recursion stops here however deep the input
    // goes.
    if (depth > max_folder_depth)
        return where + " nests folders too deeply (more than " + std::to_string(max_folder_depth) + " levels)";
    if (!value.is_object()) return where + " must be an object";
    const auto& folder = value.as_object();
    if (auto problem = check_members(
            folder,
            {{"id", Kind::text, true}, {"name", Kind::text}, {"folders", Kind::array}, {"requests", Kind::array}},
            where)) {
        return problem;
    }
    if (auto problem = list_problem(folder, "folders", where, folder_at, depth + 1)) return problem;
    return list_problem(folder, "requests", where, request_at, depth);
}

Problem collection_at(const json::value& value, const std::string& where, int) {
    if (!value.is_object()) return where + " must be an object";
    const auto& collection = value.as_object();
    if (auto problem = check_members(collection,
                                     {{"id", Kind::text, true},
                                      {"name", Kind::text},
                                      {"variables", Kind::array},
                                      {"folders", Kind::array},
                                      {"requests", Kind::array}},
                                     where)) {
        return problem;
    }
    if (auto problem = rows_problem(collection, "variables", where)) return problem;
    // The folder count starts afresh at 1 in each collection, whatever depth the collection itself
    // was given.
    if (auto problem = list_problem(collection, "folders", where, folder_at, 1)) return problem;
    return list_problem(collection, "requests", where, request_at, 0);
}

Problem environment_at(const json::value& value, const std::string& where, int) {
    return environment_problem(value, where);
}

// Tests for presence, not content: a member that is there keeps its value, even null or an empty
// text.
void default_member(json::object& object, std::string_view name, json::value value) {
    if (!object.contains(name)) object[name] = std::move(value);
}

}  // namespace

// Requires only an id; the other listed members are checked when present. Kinds come first because
// the method, the rows and the body are then read without testing their type again.
Problem request_problem(const json::value& value, const std::string& where) {
    if (!value.is_object()) return where + " must be an object";
    const auto& request = value.as_object();
    if (auto problem = check_members(request,
                                     {{"id", Kind::text, true},
                                      {"name", Kind::text},
                                      {"method", Kind::text},
                                      {"url", Kind::text},
                                      {"headers", Kind::array},
                                      {"query_params", Kind::array},
                                      {"body", Kind::object},
                                      {"pre_script", Kind::text},
                                      {"post_script", Kind::text},
                                      {"timeout", Kind::number_or_null}},
                                     where)) {
        return problem;
    }
    if (const auto* method = request.if_contains("method");
        method != nullptr && !util::is_http_token(method->as_string()))
        return where + ".method must be an HTTP method (letters, digits and !#$%&'*+-.^_`|~)";
    if (auto problem = rows_problem(request, "headers", where, Rows::headers)) return problem;
    if (auto problem = rows_problem(request, "query_params", where)) return problem;
    if (const auto* body = request.if_contains("body")) {
        const auto body_where = where + ".body";
        if (auto problem = check_members(body->as_object(),
                                         {{"type", Kind::text}, {"content", Kind::text}, {"form_data", Kind::array}},
                                         body_where)) {
            return problem;
        }
        // The body is checked last, so the result for its form rows is the result for the whole
        // request.
        return rows_problem(body->as_object(), "form_data", body_where);
    }
    return std::nullopt;
}

Problem collection_problem(const json::value& value, const std::string& where) {
    return collection_at(value, where, 0);
}

// With level 3, a folder whose longest chain is 62 folders, itself counted, still fits: the
// innermost sits at 3 + 61 = 64. One more is refused.
Problem folder_problem(const json::value& value, const std::string& where, int level) {
    return folder_at(value, where, level);
}

Problem environment_problem(const json::value& value, const std::string& where) {
    if (!value.is_object()) return where + " must be an object";
    const auto& environment = value.as_object();
    if (auto problem = check_members(
            environment, {{"id", Kind::text, true}, {"name", Kind::text}, {"variables", Kind::array}}, where)) {
        return problem;
    }
    return rows_problem(environment, "variables", where);
}

// The record's own check limits how deep folders go, but not the nesting of members it has no rule
// for, so the depth is measured separately.
Problem added_collection_problem(const json::value& value, const std::string& where) {
    if (auto problem = collection_problem(value, where)) return problem;
    return nesting_problem(value, top_record_enclosing, where);
}

Problem added_environment_problem(const json::value& value, const std::string& where) {
    if (auto problem = environment_problem(value, where)) return problem;
    return nesting_problem(value, top_record_enclosing, where);
}

// Checks first and moves last: when a problem is returned, neither sent nor out has changed.
// Nesting in members without a rule is not measured here; storable_text refuses it when the text
// is made.
std::optional<std::string> accept_document(json::value&& sent, json::object& out) {
    const std::string where = "workspace";
    if (!sent.is_object()) return where + " must be an object";
    const auto& document = sent.as_object();
    if (auto problem = check_members(document,
                                     {{"id", Kind::text},
                                      {"name", Kind::text},
                                      {"description", Kind::text},
                                      {"user", Kind::object},
                                      {"collections", Kind::array},
                                      {"environments", Kind::array},
                                      {"active_environment_id", Kind::text_or_null},
                                      {"globals", Kind::array},
                                      {"open_tabs", Kind::object}},
                                     where)) {
        return problem;
    }
    if (const auto* tabs = document.if_contains("open_tabs")) {
        if (auto problem =
                check_members(tabs->as_object(), {{"open_tab_ids", Kind::array}, {"active_tab_id", Kind::text_or_null}},
                              where + ".open_tabs")) {
            return problem;
        }
    }
    if (auto problem = list_problem(document, "collections", where, collection_at, 0)) return problem;
    if (auto problem = list_problem(document, "environments", where, environment_at, 0)) return problem;
    // The reference document names the object being moved from, so it must not be read after this
    // line.
    out = std::move(sent.as_object());
    // The server names the workspace a document belongs to; an id a client sends could name
    // another one.
    out.erase("id");
    out.erase("user");
    return std::nullopt;
}

// The sum may reach the limit but not pass it. A collection with 3 enclosing levels may thus nest
// max_json_depth - 3 levels itself.
Problem nesting_problem(const json::value& record, std::size_t enclosing, const std::string& where) {
    if (enclosing + util::json_nesting(record) <= util::max_json_depth) return std::nullopt;
    return where + " nests too deeply to be stored (more than " + std::to_string(util::max_json_depth) +
           " levels of lists and objects in the workspace)";
}

namespace {

json::value read_stored(std::string_view text, bool& repaired) {
    json::error_code error;
    bool mended = false;
    auto value = util::read_stored_json(text, error, mended);
    if (error) throw std::runtime_error("stored workspace text is not valid JSON");
    // Added to the flag rather than assigned, so an intact second text does not hide the repair of
    // the first.
    repaired = repaired || mended;
    return value;
}

}  // namespace

// Either member may be absent and then stays empty. One that is present with another type makes
// as_object or as_array throw.
StoredWorkspace parse_stored(std::string_view text) {
    StoredWorkspace out;
    auto value = read_stored(text, out.repaired);
    if (!value.is_object()) throw std::runtime_error("stored workspace document is not an object");
    auto& stored = value.as_object();
    if (auto* document = stored.if_contains("document")) out.document = std::move(document->as_object());
    if (auto* detached = stored.if_contains("detached_requests"))
        out.detached_requests = std::move(detached->as_array());
    return out;
}

// Both texts share one repaired flag, set when either was mended. Unlike in the one-text form,
// neither part may be missing.
StoredWorkspace parse_stored(std::string_view document_text, std::string_view detached_text) {
    StoredWorkspace out;
    auto document = read_stored(document_text, out.repaired);
    auto detached = read_stored(detached_text, out.repaired);
    if (!document.is_object() || !detached.is_array())
        throw std::runtime_error("stored workspace document is not an object");
    out.document = std::move(document.as_object());
    out.detached_requests = std::move(detached.as_array());
    return out;
}

namespace {

// Values come from the server's reader, so their numbers are finite and the depth is all that
// could keep the text from reading back; walking the value is far cheaper than a parse. Taken
// as the object or the list itself: a json::value made of one would be a deep copy.
template <class Container>
std::string checked_text(const Container& container) {
    std::size_t deepest = 0;
    for (const auto& item : container) {
        // Iterating an object yields pairs of key and value, a list the values themselves; if
        // constexpr leaves out the branch that does not fit the container.
        if constexpr (std::is_same_v<Container, json::object>)
            deepest = std::max(deepest, util::json_nesting(item.value()));
        else
            deepest = std::max(deepest, util::json_nesting(item));
    }
    // The container is a level of its own, hence the 1: an item that nests max_json_depth levels
    // is already too deep, and an empty container counts as 1.
    if (deepest + 1 > util::max_json_depth) {
        throw Refusal(http::Status::bad_request,
                      "The workspace cannot be stored: " +
                          util::json_limit_problem(json::error::too_deep).value_or("not valid JSON"));
    }
    return json::serialize(container);
}

}  // namespace

std::string storable_text(const json::object& document) {
    return checked_text(document);
}

std::string storable_text(const json::array& list) {
    return checked_text(list);
}

void fill_defaults(json::object& document, std::string_view workspace_name) {
    // client_text puts id and user in front of the stored members, so one left here would appear
    // twice in the answer.
    document.erase("id");
    document.erase("user");
    const auto* name = document.if_contains("name");
    // A name of another type is replaced just as an empty one is, so the stored name is a text.
    if (name == nullptr || !name->is_string() || name->as_string().empty()) document["name"] = workspace_name;
    default_member(document, "description", "");
    default_member(document, "collections", json::array{});
    default_member(document, "environments", json::array{});
    default_member(document, "active_environment_id", nullptr);
    default_member(document, "globals", json::array{});
}

// The text must start with the opening brace and have no blanks around it, as json::serialize
// writes it. For {"name":"A"}, workspace w1 and an empty user the answer is
// {"id":"w1","user":{},"name":"A"}.
std::string client_text(std::string_view filled_document, std::string_view workspace_id, const json::object& user) {
    std::string_view members = filled_document;
    members.remove_prefix(1);  // the opening brace; the closing one closes the answer too
    const auto head = R"({"id":)" + json::serialize(json::string(workspace_id)) + R"(,"user":)" + json::serialize(user);
    std::string out;
    out.reserve(head.size() + filled_document.size() + 1);
    out.append(head);
    // An object without members leaves just the closing brace, and a comma before it would not be
    // valid JSON.
    if (members != "}") out.push_back(',');
    out.append(members);
    return out;
}

}  // namespace corvane::workspace
