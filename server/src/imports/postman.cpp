/*
 * Turns the text of a Postman export into one collection or one environment in the workspace's
 * wire form. The root object is classified first. A collection is then built by walking its items
 * recursively, each folder handing its effective auth down, and each request is put together from
 * its address, headers, body and event scripts. The finished records go through the workspace's
 * own checks last, so a file is either added whole or refused with an error.
 */
#include "imports/postman.hpp"

#include <boost/json/serialize.hpp>
#include <string>

#include "imports/wire.hpp"
#include "util/json.hpp"
#include "util/text.hpp"
#include "workspace/document.hpp"

namespace corvane::imports {

namespace json = boost::json;

namespace {

// Null stands for a missing key; the converters below take it as absent input, so callers can pass
// the result on unchecked.
const json::value* member(const json::object& object, std::string_view key) {
    return object.if_contains(key);
}

// Postman values may be numbers or booleans; rows hold text.
std::string as_text(const json::value* value) {
    if (!value || value->is_null()) return {};
    if (value->is_string()) return std::string{value->get_string()};
    // Numbers and booleans get their JSON spelling, so 8080 becomes "8080"; lists and objects
    // become their JSON text.
    return json::serialize(*value);
}

// Rows of {key, value, disabled} (collection lists) or {key, value, enabled} (environments).
json::array rows_of(const json::value* list) {
    json::array rows;
    if (!list || !list->is_array()) return rows;
    for (const auto& entry : list->get_array()) {
        if (!entry.is_object()) continue;
        const auto& item = entry.get_object();
        auto key = as_text(member(item, "key"));
        if (key.empty() && !member(item, "key")) key = as_text(member(item, "id"));  // v2.0 variables
        // An "enabled" flag decides when it is there; otherwise the row is on unless "disabled" is
        // set.
        const bool on = util::member_flag(item, "enabled", !util::member_flag(item, "disabled"));
        rows.push_back(wire::row(key, as_text(member(item, "value")), on));
    }
    return rows;
}

// Header lists may also be one "Name: value" line per header (allowed by v2.0).
json::array header_rows(const json::value* headers) {
    if (!headers || !headers->is_string()) return rows_of(headers);
    json::array rows;
    std::string_view text = headers->get_string();
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        // Splitting at "\n" leaves the "\r" of a CRLF line end, which would otherwise become part
        // of the header value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            auto value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            rows.push_back(wire::row(line.substr(0, colon), value));
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return rows;
}

// Joins a host or path given as a list of segments (strings, or {value} objects in v2.0).
std::string joined(const json::value* parts, char separator) {
    if (!parts) return {};
    if (parts->is_string()) return std::string{parts->get_string()};
    std::string text;
    if (!parts->is_array()) return text;
    // A flag is used rather than a test for empty text, so that empty segments keep their
    // separator: "", "a" joined with "/" gives "/a".
    bool first = true;
    for (const auto& part : parts->get_array()) {
        if (!first) text.push_back(separator);
        first = false;
        text += part.is_object() ? as_text(member(part.get_object(), "value")) : as_text(&part);
    }
    return text;
}

// Rebuilds the address of a URL object that has no raw form.
std::string url_from_parts(const json::object& url, const json::array& query) {
    std::string text;
    if (const auto protocol = util::member_text(url, "protocol"); !protocol.empty())
        text.append(protocol).append("://");
    text += joined(member(url, "host"), '.');
    if (const auto* port = member(url, "port")) text.append(":").append(as_text(port));
    if (const auto path = joined(member(url, "path"), '/'); !path.empty()) text.append("/").append(path);
    char separator = '?';
    for (const auto& entry : query) {
        const auto& row = entry.get_object();
        // A disabled row is left out of the address but stays in the request's query_params, where
        // apply_url stores the full list.
        if (!row.at("enabled").as_bool()) continue;
        text.push_back(separator);
        separator = '&';
        text.append(row.at("key").as_string()).append("=").append(row.at("value").as_string());
    }
    return text;
}

// Sets url and query_params together. A string address supplies its own rows; for an object, the
// query list is preferred to the query inside raw, because the list also tells which rows are
// switched off. With no URL, or one of another type, the request keeps what wire::request gave it.
void apply_url(const json::value* url, json::object& request) {
    if (!url) return;
    if (url->is_string()) {
        request["url"] = url->get_string();
        request["query_params"] = wire::query_rows(url->get_string());
        return;
    }
    if (!url->is_object()) return;
    const auto& parts = url->get_object();
    auto query = member(parts, "query") ? rows_of(member(parts, "query")) : json::array{};
    const auto* raw = member(parts, "raw");
    if (raw && raw->is_string()) {
        // The test is for presence, so an empty query list counts as given and the raw address is
        // not parsed for rows.
        if (!member(parts, "query")) query = wire::query_rows(raw->get_string());
        request["url"] = raw->get_string();
    } else {
        // The address is built from the query rows, so this has to come before they are moved into
        // the request.
        request["url"] = url_from_parts(parts, query);
    }
    request["query_params"] = std::move(query);
}

// Looks for "json" anywhere in the content type, so "application/problem+json; charset=utf-8"
// counts as well.
bool declares_json(const json::array& headers) {
    for (const auto& entry : headers) {
        const auto& row = entry.get_object();
        if (util::equals_ignoring_case(row.at("key").as_string(), "content-type") &&
            std::string_view{row.at("value").as_string()}.find("json") != std::string_view::npos)
            return true;
    }
    return false;
}

// Both separators are accepted because the export may come from any system: "C:\docs\a.txt" and
// "/tmp/a.txt" both give "a.txt".
std::string file_name_of(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return std::string{slash == std::string_view::npos ? path : path.substr(slash + 1)};
}

// A form file entry becomes a text row holding the chosen file's name (the file itself is not in the export).
std::string file_names(const json::value* source) {
    if (!source) return {};
    if (source->is_string()) return file_name_of(source->get_string());
    std::string names;
    if (source->is_array()) {
        for (const auto& path : source->get_array()) {
            if (!path.is_string()) continue;
            if (!names.empty()) names += ", ";
            names += file_name_of(path.get_string());
        }
    }
    return names;
}

// Converts every field as a plain row first, then overwrites the value of the file fields, whose
// paths stand in src and not in value.
json::array form_rows(const json::value* list) {
    auto rows = rows_of(list);
    if (!list || !list->is_array()) return rows;
    std::size_t index = 0;
    for (const auto& entry : list->get_array()) {
        if (!entry.is_object()) continue;
        const auto& field = entry.get_object();
        if (util::member_text(field, "type") == "file")
            rows[index].as_object()["value"] = file_names(member(field, "src"));
        // Steps once for each object entry, just as rows_of adds one row for each. If the two
        // skipped different entries, file names would land on the wrong rows or past the end.
        ++index;
    }
    return rows;
}

// Picks the workspace body type from Postman's mode. It takes the converted headers as well,
// because a raw body need not state its language. A missing body, or one that is not an object,
// becomes an empty "none" body.
json::object body_of(const json::value* body, const json::array& headers) {
    if (!body || !body->is_object()) return wire::text_body("none", "");
    const auto& parts = body->get_object();
    const auto mode = util::member_text(parts, "mode");
    if (mode == "raw") {
        const auto* options = member(parts, "options");
        std::string_view language;
        if (options && options->is_object()) {
            if (const auto* raw = member(options->get_object(), "raw"); raw && raw->is_object())
                language = util::member_text(raw->get_object(), "language");
        }
        // A stated language wins over the headers: a body marked "text" stays text under a JSON
        // content type. Languages other than "json" also become text.
        const bool is_json = language.empty() ? declares_json(headers) : language == "json";
        return wire::text_body(is_json ? "json" : "text", as_text(member(parts, "raw")));
    }
    if (mode == "urlencoded") return wire::form_body(rows_of(member(parts, "urlencoded")));
    if (mode == "formdata") return wire::form_body(form_rows(member(parts, "formdata")));
    // Modes the workspace cannot send (file, graphql, …) keep their content for the user to see.
    if (mode == "file") {
        const auto* file = member(parts, "file");
        return wire::text_body("none", file && file->is_object() ? file_names(member(file->get_object(), "src")) : "");
    }
    // Content is looked up under the mode's own name, so mode "graphql" reads the "graphql"
    // member, and an object found there is kept as JSON text.
    if (const auto* content = mode.empty() ? nullptr : member(parts, mode))
        return wire::text_body("none", as_text(content));
    return wire::text_body("none", "");
}

// A script is either one string or a list of lines; the lines are joined with line breaks, and
// blank ones are kept so that the layout survives.
std::string script_text(const json::value* exec) {
    if (!exec) return {};
    if (exec->is_string()) return std::string{exec->get_string()};
    std::string text;
    if (!exec->is_array()) return text;
    bool first = true;
    for (const auto& line : exec->get_array()) {
        if (!first) text.push_back('\n');
        first = false;
        text += as_text(&line);
    }
    return text;
}

void apply_events(const json::value* events, json::object& request) {
    if (!events || !events->is_array()) return;
    for (const auto& entry : events->get_array()) {
        if (!entry.is_object()) continue;
        const auto& event = entry.get_object();
        const auto listen = util::member_text(event, "listen");
        // Postman's "test" scripts belong after the request and "prerequest" scripts before it.
        // Events of other kinds have no target and are skipped.
        const char* target = listen == "test" ? "post_script" : listen == "prerequest" ? "pre_script" : nullptr;
        const auto* script = member(event, "script");
        if (!target || !script || !script->is_object()) continue;
        auto text = script_text(member(script->get_object(), "exec"));
        // Relies on wire::request having created both script fields as strings, since as_string
        // throws on any other kind. Several events of one kind are appended in file order.
        auto& existing = request[target].as_string();
        if (!existing.empty() && !text.empty()) existing.append("\n");
        existing.append(text);
    }
}

// In Postman a request without auth inherits the nearest folder's or the collection's.
const json::value& effective_auth(const json::object& holder, const json::value& inherited) {
    // A null auth inherits just like a missing one, while any other value replaces the inherited
    // auth. The result refers to one of the two arguments, so both must outlive its use.
    const auto* auth = member(holder, "auth");
    return auth && !auth->is_null() ? *auth : inherited;
}

json::object request_of(const json::object& item, const json::value& inherited_auth) {
    auto request = wire::request(util::member_text(item, "name", "New Request"), "GET", "");
    // at throws when the key is missing; add_items calls this function only for items that have a
    // request.
    const auto& source = item.at("request");
    // A request given as a plain string is just an address, so the method stays GET.
    if (source.is_string()) {
        apply_url(&source, request);
    } else if (source.is_object()) {
        const auto& parts = source.get_object();
        if (const auto method = util::member_text(parts, "method"); !method.empty()) request["method"] = method;
        apply_url(member(parts, "url"), request);
        // The headers are converted before the body, which may have to consult them, and are moved
        // into the request only after that.
        auto headers = header_rows(member(parts, "header"));
        request["body"] = body_of(member(parts, "body"), headers);
        request["headers"] = std::move(headers);
        request["auth"] = effective_auth(parts, inherited_auth);
    }
    apply_events(member(item, "event"), request);
    return request;
}

// Fills a collection or folder from a list of Postman items, keeping folder nesting.
void add_items(const json::value* items, json::object& container, const json::value& inherited_auth) {
    if (!items || !items->is_array()) return;
    for (const auto& entry : items->get_array()) {
        if (!entry.is_object()) continue;
        const auto& item = entry.get_object();
        // An item with a list of children is a folder even if it also has a request. An item with
        // neither is skipped.
        if (const auto* children = member(item, "item"); children && children->is_array()) {
            auto folder = wire::folder(util::member_text(item, "name", "New Folder"));
            // The folder is filled before it is moved into its parent. The auth reference handed
            // down points into the parsed document or at the caller's null value, and both outlive
            // the recursion.
            add_items(children, folder, effective_auth(item, inherited_auth));
            container["folders"].as_array().push_back(std::move(folder));
        } else if (member(item, "request")) {
            container["requests"].as_array().push_back(request_of(item, inherited_auth));
        }
    }
}

// False has two meanings: with error set, the file is a collection of a version that is refused;
// with error empty, it is no collection and the caller may still try it as an environment.
bool is_collection(const json::object& root, std::string& error) {
    const auto* info = member(root, "info");
    if (!info || !info->is_object()) {
        // Version 1 files have no info object, so they are recognised by their requests and order
        // members.
        if (member(root, "requests") && member(root, "order"))
            error = "Postman Collection v1 files are not supported; export the collection as v2.1.";
        return false;
    }
    const auto schema = util::member_text(info->get_object(), "schema");
    if (schema.find("/v1.") != std::string_view::npos) {
        error = "Postman Collection v1 files are not supported; export the collection as v2.1.";
        return false;
    }
    // A missing schema is accepted and leaves the decision to the item list below. A schema
    // containing "/v2.1.0/" passes, while one with "/v3.0.0/" is refused.
    if (!schema.empty() && schema.find("/v2.0.") == std::string_view::npos &&
        schema.find("/v2.1.") == std::string_view::npos) {
        error = "This Postman collection version is not supported; export the collection as v2.1.";
        return false;
    }
    const auto* items = member(root, "item");
    return items && items->is_array();
}

// A root that has an item member is not taken for an environment, even when it has a values list.
bool is_environment(const json::object& root) {
    const auto* values = member(root, "values");
    return values && values->is_array() && !member(root, "item");
}

// What the workspace would refuse from a client (a method that is no HTTP token, a header with
// a line break, folders nested too deeply) refuses the file, so nothing of it is added.
void refuse_unstorable(PostmanOutcome& outcome) {
    std::optional<std::string> problem;
    for (const auto& collection : outcome.added.collections)
        if (!problem) problem = workspace::added_collection_problem(collection, "collection");
    for (const auto& environment : outcome.added.environments)
        if (!problem) problem = workspace::added_environment_problem(environment, "environment");
    // After an earlier error both lists are empty, so no problem is found here and that error is
    // kept.
    if (!problem) return;
    // Clearing the records keeps the rule that an outcome with an error adds nothing.
    outcome.added = {};
    outcome.error = "The file cannot be imported: " + *problem + ".";
}

}  // namespace

PostmanOutcome convert_postman(std::string_view file_text) {
    PostmanOutcome outcome;
    json::error_code parse_error;
    const auto document = util::parse_json(file_text, parse_error);
    if (parse_error) {
        // Going over a parser limit is reported apart from bad syntax, because the text may well
        // be valid JSON.
        const auto limit = util::json_limit_problem(parse_error);
        outcome.error = limit ? "The file cannot be imported: " + *limit + "." : "The file is not valid JSON.";
        return outcome;
    }
    if (!document.is_object()) {
        outcome.error = "The file is not a Postman collection or environment.";
        return outcome;
    }
    const auto& root = document.get_object();
    // is_collection can return false and still fill the error, so both branches below test it
    // first; otherwise the message about the version would be overwritten.
    if (is_collection(root, outcome.error)) {
        const auto& info = root.at("info").get_object();
        auto collection = wire::collection(util::member_text(info, "name", "Imported collection"));
        collection["variables"] = rows_of(member(root, "variable"));
        // The chain of inherited auth needs a value to start from; a request with no auth at any
        // level gets this null.
        static const json::value no_auth;
        add_items(member(root, "item"), collection, effective_auth(root, no_auth));
        outcome.added.collections.push_back(std::move(collection));
    } else if (outcome.error.empty() && is_environment(root)) {
        auto environment = wire::environment(util::member_text(root, "name", "Imported environment"));
        environment["variables"] = rows_of(member(root, "values"));
        outcome.added.environments.push_back(std::move(environment));
    } else if (outcome.error.empty()) {
        outcome.error = "The file is not a Postman collection or environment.";
    }
    refuse_unstorable(outcome);
    return outcome;
}

}  // namespace corvane::imports
