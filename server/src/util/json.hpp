#pragma once

#include <boost/json/error.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The server's one way of reading JSON text: request bodies, stored documents and mock
// endpoints, and the answers of other servers.
namespace corvane::util {

// The deepest nesting of arrays and objects the server reads. Workspace folders may nest 64
// deep (two levels each) and still leave room for the records inside them.
inline constexpr std::size_t max_json_depth = 320;

// Parses JSON text, refusing nesting deeper than max_json_depth (error::too_deep) and numbers
// outside the range of a double (error::exponent_overflow), which could not be written back as
// JSON. Sets error instead of throwing.
boost::json::value parse_json(std::string_view text, boost::json::error_code& error);

// In words for an error message, the limit of parse_json that an error reports; nothing for
// plain syntax errors.
std::optional<std::string> json_limit_problem(const boost::json::error_code& error);

// Levels of arrays and objects in a value: 0 for a scalar, 1 for [1], 2 for [[1]].
std::size_t json_nesting(const boost::json::value& value);

// Reads JSON text the server stored itself. Text stored before parse_json refused them may
// hold "Infinity" or nesting deeper than max_json_depth; such text is repaired as it is read:
// a non-finite number reads as null, and an array or object that opens too deep is left out
// (with its member name, or as an element of its list). `repaired` tells whether that happened.
boost::json::value read_stored_json(std::string_view text, boost::json::error_code& error, bool& repaired);

// Members read leniently, for documents whose optional members have defaults: a member that is
// absent or of another kind reads as the fallback (or as nothing, or as a null pointer).
std::string_view member_text(const boost::json::object& object, std::string_view key, std::string_view fallback = {});
bool member_flag(const boost::json::object& object, std::string_view key, bool fallback = false);
const boost::json::object* member_object(const boost::json::object& object, std::string_view key);
const boost::json::array* member_array(const boost::json::object& object, std::string_view key);

// A number member as T, with Boost.JSON's checked conversion: nothing when it is absent, not a
// number, or not exactly representable as T (1e300 or 2.5 as an integer).
template <class T>
std::optional<T> member_number(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    if (value == nullptr || !value->is_number()) return std::nullopt;
    boost::json::error_code error;
    const auto number = value->to_number<T>(error);
    if (error) return std::nullopt;
    return number;
}

}  // namespace corvane::util
