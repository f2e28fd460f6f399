/*
 * Converts an upload of recorded requests into a workspace collection and, if asked, an
 * environment of base addresses. Each record's URL is split, its host is put to the upload's
 * filter, and an accepted record becomes a request with reduced headers, a classified body and
 * query rows. While this runs, origins can be replaced by variables, which are collected along the
 * way and written to the environment at the end. A record without a usable URL, or a collection
 * the workspace refuses, ends in an error with nothing added.
 */
#include "imports/recording.hpp"

#include <cctype>
#include <vector>

#include "imports/host_rules.hpp"
#include "imports/wire.hpp"
#include "util/json.hpp"
#include "util/text.hpp"
#include "workspace/document.hpp"

namespace corvane::imports {

namespace json = boost::json;

namespace {

// scheme://authority and the rest (path, query, fragment) of an absolute URL.
struct UrlParts {
    std::string_view origin;
    std::string_view host;  // lower-case comparison is left to the host rules
    std::string_view rest;
    std::string_view path;
};

std::optional<UrlParts> split_url(std::string_view url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos || scheme_end == 0) return std::nullopt;
    const auto authority_start = scheme_end + 3;
    // When nothing follows the authority the search gives npos; min turns that into the length, so
    // that the substr for rest returns an empty view instead of throwing.
    const auto authority_end = std::min(url.find_first_of("/?#", authority_start), url.size());
    auto host = url.substr(authority_start, authority_end - authority_start);
    if (const auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
    // An IPv6 host has colons of its own, so it is cut at the bracket: "[::1]:8080" gives "[::1]".
    // Without a closing bracket npos + 1 wraps to 0, and the empty host is refused below.
    if (host.starts_with('['))
        host = host.substr(0, host.find(']') + 1);
    else
        host = host.substr(0, host.find(':'));
    if (host.empty()) return std::nullopt;
    const auto rest = url.substr(authority_end);
    return UrlParts{url.substr(0, authority_end), host, rest, rest.substr(0, rest.find_first_of("?#"))};
}

bool looks_like_json(std::string_view text) {
    text = util::trim_space(text);
    // Only objects and lists count, so a body such as 42 or true stays text although it is valid
    // JSON. The test also spares plain text a parse.
    if (text.empty() || (text.front() != '{' && text.front() != '[')) return false;
    json::error_code error;
    (void)util::parse_json(text, error);
    return !error;
}

json::array header_rows(const json::value* headers, bool& declares_json) {
    json::array rows;
    if (!headers || !headers->is_array()) return rows;
    for (const auto& entry : headers->get_array()) {
        if (!entry.is_object()) continue;
        const auto name = util::member_text(entry.get_object(), "name");
        if (name.empty() || is_browser_header(name)) continue;
        const auto value = util::member_text(entry.get_object(), "value");
        // The flag is only raised here, not cleared, so the caller has to start it as false.
        if (util::equals_ignoring_case(name, "content-type") && value.find("json") != std::string_view::npos)
            declares_json = true;
        rows.push_back(wire::row(name, value));
    }
    return rows;
}

json::object body_of(const json::value* body, bool declares_json) {
    if (!body || !body->is_object()) return wire::text_body("none", "");
    const auto& parts = body->get_object();
    const auto type = util::member_text(parts, "type");
    if (type == "raw") {
        const auto text = util::member_text(parts, "text");
        return wire::text_body(declares_json || looks_like_json(text) ? "json" : "text", text);
    }
    if (type == "formData") {
        json::array rows;
        if (const auto* fields = util::member_object(parts, "formData")) {
            for (const auto& [key, values] : *fields) {
                // A string gives one row and a list one row per value; a list value that is no
                // string keeps its row, with empty text.
                if (values.is_string()) rows.push_back(wire::row(key, values.get_string()));
                if (!values.is_array()) continue;
                for (const auto& value : values.get_array())
                    rows.push_back(wire::row(key, value.is_string() ? std::string_view{value.get_string()} : ""));
            }
        }
        return wire::form_body(std::move(rows));
    }
    return wire::text_body("none", "");
}

std::vector<std::string> host_rules_of(const json::object& upload) {
    std::vector<std::string> rules;
    const auto* filter = util::member_array(upload, "host_filter");
    if (!filter) return rules;
    // Blank rules are dropped because HostRules would count them: a list of one blank rule rejects
    // every host, while an empty list lets all through.
    for (const auto& rule : *filter)
        if (rule.is_string() && !util::trim_space(rule.get_string()).empty()) rules.emplace_back(rule.get_string());
    return rules;
}

// "api.example.com:8443" → "api_example_com_8443_url".
std::string variable_name_for(std::string_view origin) {
    auto authority = origin.substr(origin.find("://") + 3);
    std::string name;
    for (const char c : authority) {
        // A run of other characters becomes one underscore, and none is put at the start:
        // "[::1]:8080" gives "1_8080_url".
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (plain)
            name.push_back(c);
        else if (!name.empty() && name.back() != '_')
            name.push_back('_');
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return (name.empty() ? std::string{"base"} : name) + "_url";
}

// One environment variable per recorded origin, in order of first use, with unique names.
struct BaseUrlVariables {
    std::vector<std::pair<std::string, std::string>> entries;  // origin, variable name

    // The returned reference points into entries, and a later call that adds an origin may
    // invalidate it, so it must be used at once.
    const std::string& name_for(std::string_view origin) {
        for (const auto& entry : entries)
            if (entry.first == origin) return entry.second;
        const auto base = variable_name_for(origin);
        auto name = base;
        for (int suffix = 2; taken(name); ++suffix) name = base + "_" + std::to_string(suffix);
        return entries.emplace_back(std::string{origin}, std::move(name)).second;
    }

    [[nodiscard]] bool taken(std::string_view name) const {
        for (const auto& entry : entries)
            if (entry.second == name) return true;
        return false;
    }
};

}  // namespace

bool is_browser_header(std::string_view raw_name) {
    static const std::vector<std::string_view> exact = {
        "cookie",       "host",     "connection", "keep-alive",      "content-length",
        "origin",       "referer",  "user-agent", "accept-encoding", "accept-language",
        "dnt",          "priority", "te",         "purpose",         "upgrade-insecure-requests",
        "x-client-data"};
    const auto name = util::ascii_lower(raw_name);
    // A leading colon marks HTTP/2 pseudo-headers such as ":authority", which are not ordinary
    // header fields.
    if (name.starts_with("sec-") || name.starts_with("proxy-") || name.starts_with(':')) return true;
    for (const auto candidate : exact)
        if (name == candidate) return true;
    return false;
}

RecordingOutcome convert_recording(const json::object& upload) {
    RecordingOutcome outcome;
    const auto* records = util::member_array(upload, "records");
    if (!records) {
        outcome.error = "records must be a list";
        return outcome;
    }
    const auto session = util::trim_space(util::member_text(upload, "session_id"));
    auto name = util::trim_space(util::member_text(upload, "collection_name"));
    if (name.empty()) name = session.empty() ? std::string_view{"Recording"} : session;
    const HostRules rules(host_rules_of(upload));
    const bool with_environment = util::member_flag(upload, "create_environment");

    auto collection = wire::collection(name);
    auto holder = session.empty() ? json::object{} : wire::folder(session);
    // With a session the requests go into a folder named after it, otherwise straight into the
    // collection. The reference points into one of these objects, so neither may be moved before
    // the loop is done.
    auto& requests = (session.empty() ? collection : holder)["requests"].as_array();
    BaseUrlVariables variables;
    std::size_t index = 0;
    for (const auto& entry : *records) {
        // Counts from 1 and includes filtered records, so the number in an error is the record's
        // place in the upload.
        ++index;
        const auto* record = entry.if_object();
        // An entry that is no object gets an empty URL, which split_url refuses; behind that check
        // record is therefore not null.
        const auto url = record ? util::member_text(*record, "url") : std::string_view{};
        const auto parts = split_url(url);
        if (!parts) {
            outcome.error = "record " + std::to_string(index) + " has no absolute url";
            return outcome;
        }
        // The filter comes after the URL check, so a malformed record refuses the upload whatever
        // the rules are. A skipped host gets no variable.
        if (!rules.allow(parts->host)) continue;
        auto method = util::ascii_upper(util::trim_space(util::member_text(*record, "method")));
        if (method.empty()) method = "GET";

        std::string address{url};
        if (with_environment) address = "{{" + variables.name_for(parts->origin) + "}}" + std::string{parts->rest};
        const auto path = parts->path.empty() ? std::string_view{"/"} : parts->path;
        auto request = wire::request(method + " " + std::string{path}, method, address);
        request["query_params"] = wire::query_rows(url);
        bool declares_json = false;
        // This call sets declares_json, which body_of needs on the next line.
        request["headers"] = header_rows(record->if_contains("headers"), declares_json);
        request["body"] = body_of(record->if_contains("body"), declares_json);
        requests.push_back(std::move(request));
    }
    if (!session.empty()) collection["folders"].as_array().push_back(std::move(holder));
    // What the workspace would refuse from a client (a method that is no HTTP token, a header
    // with a line break) refuses the upload.
    if (auto problem = workspace::added_collection_problem(collection, "collection")) {
        outcome.error = "The recording cannot be imported: " + *problem;
        return outcome;
    }
    outcome.added.collection = std::move(collection);

    if (with_environment) {
        auto environment = wire::environment(name);
        auto& rows = environment["variables"].as_array();
        // The pair holds origin first, but in the environment the variable name is the key and the
        // origin its value.
        for (const auto& [origin, variable] : variables.entries) rows.push_back(wire::row(variable, origin));
        outcome.added.environment = std::move(environment);
    }
    return outcome;
}

}  // namespace corvane::imports
