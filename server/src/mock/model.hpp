#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <string>
#include <string_view>

#include "result.hpp"

// Mock servers and their endpoints as the mock calls exchange them.
namespace corvane::mock {

// An endpoint as stored and answered: every member the mock calls read, with its default
// filled in (method "GET", status 200, no headers, "application/json", enabled, not read-only).
boost::json::object with_defaults(const boost::json::object& endpoint);

// Checks the endpoint fields of a save or an update and returns the endpoint to store (without
// guid or timestamps), or the refusal (400) naming the field.
Result<boost::json::object> endpoint_from_fields(const boost::json::object& fields);

// The path an endpoint answers on, as its URL shows it: trimmed, without leading "/" and
// without a query.
std::string normalized_path(std::string_view endpoint);

// The path as the responder compares it: normalized, then percent-decoded (decoded_path).
std::string match_path(std::string_view endpoint);

// The read-only examples every new mock server starts with (no guid, readonly true).
boost::json::array builtin_examples();

// The body bytes of a configured response: a JSON string is sent as its text, other values
// as JSON, and no body as nothing.
std::string body_bytes(const boost::json::value* body);

}  // namespace corvane::mock
