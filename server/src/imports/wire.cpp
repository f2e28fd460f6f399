#include "imports/wire.hpp"

#include "auth/secrets.hpp"

namespace corvane::imports::wire {

namespace json = boost::json;

json::object row(std::string_view key, std::string_view value, bool enabled) {
    return {{"key", key}, {"value", value}, {"enabled", enabled}};
}

json::object collection(std::string_view name) {
    return {{"id", auth::new_uuid()},   {"name", name},
            {"auth", nullptr},          {"variables", json::array{}},
            {"folders", json::array{}}, {"requests", json::array{}}};
}

json::object folder(std::string_view name) {
    return {{"id", auth::new_uuid()},
            {"name", name},
            {"auth", nullptr},
            {"folders", json::array{}},
            {"requests", json::array{}}};
}

json::object request(std::string_view name, std::string_view method, std::string_view url) {
    return {{"id", auth::new_uuid()},
            {"name", name},
            {"method", method},
            {"url", url},
            {"auth", nullptr},
            {"headers", json::array{}},
            {"query_params", json::array{}},
            {"body", text_body("none", "")},
            {"pre_script", ""},
            {"post_script", ""},
            {"timeout", nullptr}};
}

json::object environment(std::string_view name) {
    return {{"id", auth::new_uuid()}, {"name", name}, {"variables", json::array{}}};
}

json::object text_body(std::string_view type, std::string_view content) {
    json::object body{{"type", type}};
    if (!content.empty()) body["content"] = content;
    return body;
}

json::object form_body(json::array rows) {
    return {{"type", "form_data"}, {"form_data", std::move(rows)}};
}

json::array query_rows(std::string_view url) {
    json::array rows;
    const auto question = url.find('?');
    if (question == std::string_view::npos) return rows;
    auto query = url.substr(question + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const auto amp = query.find('&');
        const auto pair = query.substr(0, amp);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            rows.push_back(equals == std::string_view::npos ? row(pair, "")
                                                            : row(pair.substr(0, equals), pair.substr(equals + 1)));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return rows;
}

}  // namespace corvane::imports::wire

namespace corvane::imports::wire {

void append(boost::json::object& document, std::string_view list, boost::json::value record) {
    auto& slot = document[list];
    if (!slot.is_array()) slot = boost::json::array{};
    slot.as_array().push_back(std::move(record));
}

}  // namespace corvane::imports::wire
