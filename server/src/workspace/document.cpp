#include "workspace/document.hpp"

#include <boost/json/parser.hpp>
#include <boost/json/serialize.hpp>
#include <stdexcept>

namespace corvane::workspace {

namespace json = boost::json;

namespace {

using Problem = std::optional<std::string>;

// Folders may nest; past this depth a document is refused rather than walked.
constexpr int max_folder_depth = 64;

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
    return false;
}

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
    bool required = false;
};

Problem check_members(const json::object& object, std::initializer_list<MemberRule> rules, const std::string& where) {
    for (const auto& rule : rules) {
        const auto* value = object.if_contains(rule.name);
        if (value == nullptr) {
            if (rule.required) return where + "." + std::string(rule.name) + " is missing";
            continue;
        }
        if (!is(*value, rule.kind)) return where + "." + std::string(rule.name) + " must be " + describe(rule.kind);
    }
    return std::nullopt;
}

Problem rows_problem(const json::object& owner, std::string_view member, const std::string& where) {
    const auto* rows = owner.if_contains(member);
    if (rows == nullptr) return std::nullopt;
    const auto& list = rows->as_array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto row_where = where + "." + std::string(member) + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) return row_where + " must be an object";
        if (auto problem =
                check_members(list[i].as_object(),
                              {{"key", Kind::text}, {"value", Kind::text}, {"enabled", Kind::boolean}}, row_where)) {
            return problem;
        }
    }
    return std::nullopt;
}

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

Problem request_at(const json::value& value, const std::string& where, int) {
    return request_problem(value, where);
}

Problem folder_at(const json::value& value, const std::string& where, int depth) {
    if (depth > max_folder_depth) return where + " nests folders too deeply";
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
    if (auto problem = list_problem(collection, "folders", where, folder_at, 1)) return problem;
    return list_problem(collection, "requests", where, request_at, 0);
}

Problem environment_at(const json::value& value, const std::string& where, int) {
    return environment_problem(value, where);
}

void default_member(json::object& object, std::string_view name, json::value value) {
    if (!object.contains(name)) object[name] = std::move(value);
}

}  // namespace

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
    if (auto problem = rows_problem(request, "headers", where)) return problem;
    if (auto problem = rows_problem(request, "query_params", where)) return problem;
    if (const auto* body = request.if_contains("body")) {
        const auto body_where = where + ".body";
        if (auto problem = check_members(body->as_object(),
                                         {{"type", Kind::text}, {"content", Kind::text}, {"form_data", Kind::array}},
                                         body_where)) {
            return problem;
        }
        return rows_problem(body->as_object(), "form_data", body_where);
    }
    return std::nullopt;
}

Problem collection_problem(const json::value& value, const std::string& where) {
    return collection_at(value, where, 0);
}

Problem folder_problem(const json::value& value, const std::string& where) {
    return folder_at(value, where, 1);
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
    out = std::move(sent.as_object());
    out.erase("user");
    return std::nullopt;
}

json::value parse_json(std::string_view text, json::error_code& error) {
    json::parse_options options;
    options.max_depth = 4 * max_folder_depth + 64;
    json::parser parser({}, options);
    parser.write(text.data(), text.size(), error);
    if (error) return nullptr;
    return parser.release();
}

StoredWorkspace parse_stored(std::string_view text) {
    json::error_code error;
    auto value = parse_json(text, error);
    if (error || !value.is_object()) throw std::runtime_error("stored workspace document is not valid JSON");
    auto& stored = value.as_object();
    StoredWorkspace out;
    if (auto* document = stored.if_contains("document")) out.document = std::move(document->as_object());
    if (auto* detached = stored.if_contains("detached_requests"))
        out.detached_requests = std::move(detached->as_array());
    return out;
}

std::string compose_stored(std::string_view document_json, const json::array& detached_requests) {
    // Composed by hand so a large document is not copied into a wrapper object first.
    std::string out = R"({"document":)";
    out.append(document_json);
    out += R"(,"detached_requests":)" + json::serialize(detached_requests) + "}";
    return out;
}

std::string serialize_stored(const StoredWorkspace& stored) {
    return compose_stored(json::serialize(stored.document), stored.detached_requests);
}

json::object for_client(const json::object& document, const Identity& identity, json::object user) {
    json::object out = document;
    const auto fill_text = [&out](std::string_view member, const std::string& fallback) {
        const auto* value = out.if_contains(member);
        if (value == nullptr || !value->is_string() || value->as_string().empty()) out[member] = fallback;
    };
    fill_text("id", identity.workspace_id);
    fill_text("name", identity.workspace_name);
    default_member(out, "description", "");
    out["user"] = std::move(user);
    default_member(out, "collections", json::array{});
    default_member(out, "environments", json::array{});
    default_member(out, "active_environment_id", nullptr);
    default_member(out, "globals", json::array{});
    return out;
}

}  // namespace corvane::workspace
