#pragma once

#include <boost/json/error.hpp>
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

}  // namespace corvane::util
