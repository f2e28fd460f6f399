#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// An answer whose bytes were composed before the request came (a mock endpoint's), for a
// kept-alive HTTP/1.1 request: written as it is, without building a response.
struct PreparedAnswer {
    unsigned status = 200;
    std::string_view head;  // status line and header section
    std::string_view body;
    std::shared_ptr<const void> owner;  // keeps head and body alive while they are written
};
// Runs on an I/O thread before the handler; nothing sends the request to the handler.
using PreparedAnswers = std::function<std::optional<PreparedAnswer>(const Request&)>;

}  // namespace corvane::http
