#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <functional>
#include <string>

namespace corvane::http {

namespace beast_http = boost::beast::http;
using Request = beast_http::request<beast_http::string_body>;
using Response = beast_http::response<beast_http::string_body>;
using Status = beast_http::status;
using Verb = beast_http::verb;

// What the transport knows about a request beyond its bytes.
struct Context {
    std::string peer_address;  // the client's IP address, for per-address limits
    std::uint64_t request_id = 0;
};

// A handler runs on an I/O thread; blocking work must be moved off it by the handler.
using Handler = std::function<boost::asio::awaitable<Response>(const Request&, const Context&)>;

}  // namespace corvane::http
