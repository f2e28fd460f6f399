#include "util/json.hpp"

#include <algorithm>
#include <boost/json/parser.hpp>
#include <cmath>
#include <vector>

namespace corvane::util {

namespace json = boost::json;

namespace {

// Recursion is bounded: every value here came from parse_json or is about to be checked
// against its depth.
bool all_finite(const json::value& value) {
    if (const auto* number = value.if_double()) return std::isfinite(*number);
    if (const auto* array = value.if_array())
        return std::all_of(array->begin(), array->end(), [](const json::value& item) { return all_finite(item); });
    if (const auto* object = value.if_object())
        return std::all_of(object->begin(), object->end(),
                           [](const auto& member) { return all_finite(member.value()); });
    return true;
}

// The end of the string that starts at text[start] (the opening quote), just past its closing quote.
std::size_t string_end(std::string_view text, std::size_t start) {
    for (auto i = start + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

// The end of the array or object that opens at text[start], just past its closing bracket.
std::size_t container_end(std::string_view text, std::size_t start) {
    std::size_t open = 0;
    for (auto i = start; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            i = string_end(text, i);
            continue;
        }
        if (c == '[' || c == '{') ++open;
        if ((c == ']' || c == '}') && --open == 0) return i + 1;
        ++i;
    }
    return text.size();
}

// The non-finite numbers Boost.JSON writes for a double that is not finite.
std::optional<std::string_view> non_finite_token(std::string_view rest) {
    for (const std::string_view token : {"Infinity", "-Infinity", "NaN"})
        if (rest.starts_with(token)) return token;
    return std::nullopt;
}

// The repair of read_stored_json, done on the text so that nesting of any depth costs no stack.
// Nothing when the text needs no repair.
std::optional<std::string> repaired_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // For every open array or object, where its current element starts in `out` (just after
    // the bracket or comma before it), so an element can be taken out again.
    std::vector<std::size_t> element_starts;
    bool skip_comma = false;  // the first element of a list was dropped: drop the comma after it
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            const auto end = string_end(text, i);
            out.append(text.substr(i, end - i));
            i = end;
            skip_comma = false;
        } else if (c == '[' || c == '{') {
            if (element_starts.size() < max_json_depth) {
                out.push_back(c);
                element_starts.push_back(out.size());
                ++i;
                skip_comma = false;
                continue;
            }
            changed = true;
            i = container_end(text, i);
            out.resize(element_starts.back());
            if (!out.empty() && out.back() == ',')
                out.pop_back();
            else
                skip_comma = true;
        } else if (c == ']' || c == '}') {
            out.push_back(c);
            if (!element_starts.empty()) element_starts.pop_back();
            ++i;
            skip_comma = false;
        } else if (c == ',') {
            if (!skip_comma) out.push_back(c);
            if (!element_starts.empty()) element_starts.back() = out.size();
            ++i;
            skip_comma = false;
        } else if (const auto token = non_finite_token(text.substr(i))) {
            changed = true;
            out.append("null");
            i += token->size();
        } else {
            out.push_back(c);
            ++i;
        }
    }
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace

json::value parse_json(std::string_view text, json::error_code& error) {
    json::parse_options options;
    options.max_depth = max_json_depth;
    json::parser parser({}, options);
    parser.write(text.data(), text.size(), error);
    if (error) return nullptr;
    auto value = parser.release();
    // Boost.JSON reads 1e400 or a 400-digit integer as an infinite double and would write it
    // back as "Infinity", which no JSON reader accepts.
    if (!all_finite(value)) {
        error = json::error::exponent_overflow;
        return nullptr;
    }
    return value;
}

std::optional<std::string> json_limit_problem(const json::error_code& error) {
    if (error == json::error::too_deep)
        return "lists and objects nest more than " + std::to_string(max_json_depth) + " levels deep";
    if (error == json::error::exponent_overflow) return "a number is too large";
    return std::nullopt;
}

std::size_t json_nesting(const json::value& value) {
    std::size_t deepest = 0;
    if (const auto* array = value.if_array()) {
        for (const auto& item : *array) deepest = std::max(deepest, json_nesting(item));
        return deepest + 1;
    }
    if (const auto* object = value.if_object()) {
        for (const auto& member : *object) deepest = std::max(deepest, json_nesting(member.value()));
        return deepest + 1;
    }
    return 0;
}

json::value read_stored_json(std::string_view text, json::error_code& error, bool& repaired) {
    repaired = false;
    auto value = parse_json(text, error);
    if (!error) return value;
    const auto mended = repaired_text(text);
    if (!mended) return value;
    json::error_code second_error;
    value = parse_json(*mended, second_error);
    if (second_error) return nullptr;
    error = {};
    repaired = true;
    return value;
}

std::string_view member_text(const json::object& object, std::string_view key, std::string_view fallback) {
    const auto* value = object.if_contains(key);
    return value != nullptr && value->is_string() ? std::string_view{value->get_string()} : fallback;
}

bool member_flag(const json::object& object, std::string_view key, bool fallback) {
    const auto* value = object.if_contains(key);
    return value != nullptr && value->is_bool() ? value->get_bool() : fallback;
}

const json::object* member_object(const json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value != nullptr ? value->if_object() : nullptr;
}

const json::array* member_array(const json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value != nullptr ? value->if_array() : nullptr;
}

}  // namespace corvane::util
