#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/http.hpp>
#include <functional>

namespace corvane::http {

namespace beast_http = boost::beast::http;
using Request = beast_http::request<beast_http::string_body>;
using Response = beast_http::response<beast_http::string_body>;
using Status = beast_http::status;
using Verb = beast_http::verb;

// A handler runs on an I/O thread; blocking work must be moved off it by the handler.
using Handler = std::function<boost::asio::awaitable<Response>(const Request&)>;

}  // namespace corvane::http
