#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <string>
#include <string_view>

// Builders for workspace records in their wire form (snake-case members, rows as
// {key, value, enabled}), shared by everything that adds records to a workspace document.
namespace corvane::imports::wire {

boost::json::object row(std::string_view key, std::string_view value, bool enabled = true);

// A new collection with a fresh id, no variables, folders or requests.
boost::json::object collection(std::string_view name);

// A new folder with a fresh id and no subfolders or requests.
boost::json::object folder(std::string_view name);

// A new request with a fresh id, no headers or params, body "none" and no scripts.
boost::json::object request(std::string_view name, std::string_view method, std::string_view url);

boost::json::object environment(std::string_view name);

// Body {type, content}: content is present only when it is not empty.
boost::json::object text_body(std::string_view type, std::string_view content);

boost::json::object form_body(boost::json::array rows);

// The query of a URL ("a=1&b" → rows a=1, b=""), percent-decoding left as typed.
boost::json::array query_rows(std::string_view url);

}  // namespace corvane::imports::wire

namespace corvane::imports::wire {

// Appends records at the end of a workspace document's collections or environments.
void append(boost::json::object& document, std::string_view list, boost::json::value record);

}  // namespace corvane::imports::wire
