/*
 * Turns the endpoint fields of a save or an update into the JSON object to store, and derives the
 * other forms of an endpoint: with defaults, with a normalized or decoded path, and as body bytes.
 * Fields are checked one after another and the first problem ends the call, so a caller gets a
 * complete endpoint or a refusal. The header and status rules come from the mock policy, which the
 * responder applies again when it compiles an endpoint. No state is kept between calls.
 */
#include "mock/model.hpp"

#include <boost/json/serialize.hpp>

#include "mock/policy.hpp"
#include "util/json.hpp"
#include "util/text.hpp"

namespace corvane::mock {

namespace json = boost::json;

namespace {

Refusal refused(const std::string& problem) {
    return {http::Status::bad_request, problem};
}

// A string is taken without its quotes; other values become their JSON text, so the number 5 gives
// "5".
std::string header_text(const json::value& value) {
    return value.is_string() ? std::string{value.get_string()} : json::serialize(value);
}

}  // namespace

// Missing and null members are treated alike. A value of the wrong type is left as it is, and
// "endpoint" and "body" get no default, so callers still check types and these two members.
json::object with_defaults(const json::object& endpoint) {
    json::object result = endpoint;
    auto fill = [&](std::string_view key, json::value value) {
        if (const auto* existing = result.if_contains(key); !existing || existing->is_null())
            result[key] = std::move(value);
    };
    fill("name", "");
    fill("method", "GET");
    fill("status_code", 200);
    fill("headers", json::object{});
    fill("content_type", "application/json");
    fill("enabled", true);
    fill("readonly", false);
    return result;
}

// The query is cut before the slashes are removed; without a '?' the whole text is kept. "
// /users/1?x=2 " becomes "users/1".
std::string normalized_path(std::string_view endpoint) {
    auto path = util::trim_space(endpoint);
    path = path.substr(0, path.find('?'));
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string{path};
}

// Decoding comes after the query is cut, so an escaped '?' stays in the path: "a%3Fb" gives "a?b".
std::string match_path(std::string_view endpoint) {
    return decoded_path(normalized_path(endpoint));
}

// The result is built up from nothing, so members not copied here, such as guid, readonly or
// enabled, do not pass from the caller's fields into the stored endpoint.
Result<json::object> endpoint_from_fields(const json::object& fields) {
    const auto* endpoint = fields.if_contains("endpoint");
    if (!endpoint || !endpoint->is_string() || util::trim_space(endpoint->get_string()).empty()) {
        return refused("endpoint is required");
    }
    const auto path = util::trim_space(endpoint->get_string());
    // Both forms are checked because decoding can produce a line break: "a%0Ab" has none as
    // written but has one as matched.
    if (util::has_line_break_or_nul(path) || util::has_line_break_or_nul(match_path(path))) {
        return refused("endpoint must not contain CR, LF or NUL");
    }
    json::object result{{"endpoint", path}};

    const auto* name = fields.if_contains("name");
    if (name && !name->is_null() && !name->is_string()) {
        return refused("name must be a text");
    }
    result["name"] = name && name->is_string() ? json::value(util::trim_space(name->get_string())) : json::value("");

    const auto* method = fields.if_contains("method");
    // A method that is not a string also becomes "GET" here, so the type test below is what
    // refuses it.
    const auto method_text =
        method && method->is_string() ? util::ascii_upper(util::trim_space(method->get_string())) : std::string{"GET"};
    if ((method && !method->is_null() && !method->is_string()) || !util::is_http_token(method_text)) {
        return refused("method must be an HTTP method");
    }
    result["method"] = method_text;

    std::int64_t status = 200;
    if (const auto* code = fields.if_contains("status_code"); code && !code->is_null()) {
        const auto given = util::member_number<std::int64_t>(fields, "status_code");  // 1e300 and 200.5 refused
        if (!given || !is_mock_status(*given)) {
            return refused("status_code must be a whole number from 200 to 599");
        }
        status = *given;
    }
    result["status_code"] = status;

    json::object headers;
    if (const auto* given = fields.if_contains("headers"); given && !given->is_null()) {
        if (!given->is_object()) {
            return refused("headers must be an object");
        }
        for (const auto& [key, value] : given->get_object()) {
            // The text is what gets checked and stored, so the policy judges the same characters
            // the responder later sends. One refused header refuses the whole endpoint.
            auto text = header_text(value);
            if (auto refusal = header_refusal(key, text)) {
                return refused("invalid header: " + *refusal);
            }
            headers[key] = text;
        }
    }
    result["headers"] = std::move(headers);

    const auto* content_type = fields.if_contains("content_type");
    if (content_type && !content_type->is_null() &&
        (!content_type->is_string() || util::has_line_break_or_nul(content_type->get_string()))) {
        return refused("content_type must be a text");
    }
    const auto type_text =
        content_type && content_type->is_string() ? util::trim_space(content_type->get_string()) : "";
    // Blank text counts as absent and gets the default.
    result["content_type"] = type_text.empty() ? "application/json" : type_text;

    // The body may be any JSON value, null included. A description that is not a string is dropped
    // without a refusal.
    if (const auto* body = fields.if_contains("body")) result["body"] = *body;
    if (const auto* description = fields.if_contains("description"); description && description->is_string())
        result["description"] = *description;
    return result;
}

json::array builtin_examples() {
    auto example = [](std::string_view name, std::string_view method, std::string_view path, int status,
                      json::value body) {
        // The responder reads readonly as the mark of a built-in, which puts these examples behind
        // a user's endpoint on the same method and path.
        return with_defaults(json::object{{"name", name},
                                          {"method", method},
                                          {"endpoint", path},
                                          {"status_code", status},
                                          {"body", std::move(body)},
                                          {"readonly", true}});
    };
    return {
        example("Hello", "GET", "hello", 200, {{"message", "Hello from your mock server"}}),
        example("List users", "GET", "users", 200,
                json::array{{{"id", 1}, {"name", "Ada Lovelace"}}, {{"id", 2}, {"name", "Alan Turing"}}}),
        example("Get user", "GET", "users/1", 200, {{"id", 1}, {"name", "Ada Lovelace"}}),
        example("Create user", "POST", "users", 201, {{"id", 3}, {"name", "Grace Hopper"}}),
    };
}

// A null body and an empty string both give no bytes. The string "hi" gives two bytes, without
// quotes, and the array [1,2] gives its five characters.
std::string body_bytes(const json::value* body) {
    if (!body || body->is_null()) return {};
    if (body->is_string()) return std::string{body->get_string()};
    return json::serialize(*body);
}

}  // namespace corvane::mock
