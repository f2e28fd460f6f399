#pragma once

#include <boost/json/value.hpp>
#include <string_view>

#include "http/types.hpp"

namespace corvane::http {

// Every API answer is {code, msg, http_code, data}; code 0 means success.
Response envelope(Status status, int code, std::string_view msg, boost::json::value data, const Request& request);

Response ok(boost::json::value data, const Request& request);
// A success whose data is JSON text already composed (a stored document sent as stored).
Response ok_with_data_text(std::string_view data_json, const Request& request);

// A failure: code is the HTTP status number, so it is never 0.
Response fail(Status status, std::string_view msg, const Request& request);

}  // namespace corvane::http
