#include "mock/model.hpp"

#include <boost/json/serialize.hpp>
#include <cctype>

#include "mock/policy.hpp"
#include "util/http_text.hpp"

namespace corvane::mock {

namespace json = boost::json;

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string upper(std::string_view text) {
    std::string result{text};
    for (auto& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string header_text(const json::value& value) {
    return value.is_string() ? std::string{value.get_string()} : json::serialize(value);
}

}  // namespace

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

std::string normalized_path(std::string_view endpoint) {
    auto path = trimmed(endpoint);
    path = path.substr(0, path.find('?'));
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return std::string{path};
}

std::string match_path(std::string_view endpoint) {
    return decoded_path(normalized_path(endpoint));
}

json::object endpoint_from_fields(const json::object& fields, std::string& error) {
    const auto* endpoint = fields.if_contains("endpoint");
    if (!endpoint || !endpoint->is_string() || trimmed(endpoint->get_string()).empty()) {
        error = "endpoint is required";
        return {};
    }
    const auto path = trimmed(endpoint->get_string());
    if (util::has_line_break_or_nul(path) || util::has_line_break_or_nul(match_path(path))) {
        error = "endpoint must not contain CR, LF or NUL";
        return {};
    }
    json::object result{{"endpoint", path}};

    const auto* name = fields.if_contains("name");
    if (name && !name->is_null() && !name->is_string()) {
        error = "name must be a text";
        return {};
    }
    result["name"] = name && name->is_string() ? json::value(trimmed(name->get_string())) : json::value("");

    const auto* method = fields.if_contains("method");
    const auto method_text = method && method->is_string() ? upper(trimmed(method->get_string())) : std::string{"GET"};
    if ((method && !method->is_null() && !method->is_string()) || !util::is_http_token(method_text)) {
        error = "method must be an HTTP method";
        return {};
    }
    result["method"] = method_text;

    std::int64_t status = 200;
    if (const auto* code = fields.if_contains("status_code"); code && !code->is_null()) {
        // Checked conversion: a double such as 1e300 is refused, never cast.
        std::error_code not_whole;
        status = code->is_number() ? code->to_number<std::int64_t>(not_whole) : 0;
        if (not_whole || !is_mock_status(status)) {
            error = "status_code must be a whole number from 200 to 599";
            return {};
        }
    }
    result["status_code"] = status;

    json::object headers;
    if (const auto* given = fields.if_contains("headers"); given && !given->is_null()) {
        if (!given->is_object()) {
            error = "headers must be an object";
            return {};
        }
        for (const auto& [key, value] : given->get_object()) {
            auto text = header_text(value);
            if (auto refusal = header_refusal(key, text)) {
                error = "invalid header: " + *refusal;
                return {};
            }
            headers[key] = text;
        }
    }
    result["headers"] = std::move(headers);

    const auto* content_type = fields.if_contains("content_type");
    if (content_type && !content_type->is_null() &&
        (!content_type->is_string() || util::has_line_break_or_nul(content_type->get_string()))) {
        error = "content_type must be a text";
        return {};
    }
    const auto type_text = content_type && content_type->is_string() ? trimmed(content_type->get_string()) : "";
    result["content_type"] = type_text.empty() ? "application/json" : type_text;

    if (const auto* body = fields.if_contains("body")) result["body"] = *body;
    if (const auto* description = fields.if_contains("description"); description && description->is_string())
        result["description"] = *description;
    return result;
}

json::array builtin_examples() {
    auto example = [](std::string_view name, std::string_view method, std::string_view path, int status,
                      json::value body) {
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

std::string body_bytes(const json::value* body) {
    if (!body || body->is_null()) return {};
    if (body->is_string()) return std::string{body->get_string()};
    return json::serialize(*body);
}

}  // namespace corvane::mock
