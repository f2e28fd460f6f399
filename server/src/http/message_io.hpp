#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

#include "http/connections.hpp"
#include "http/types.hpp"

namespace corvane::http {

struct ReadLimits {
    std::size_t body_limit = 0;
    // The longest wait for more bytes of the body, and for the whole header section.
    std::chrono::steady_clock::duration idle{};
};

// One request read from a connection whose first bytes have arrived.
struct ReadOutcome {
    std::optional<Request> request;   // a whole request
    std::optional<Response> refusal;  // otherwise, what to answer before closing (400, 408, 413), if anything
};

boost::asio::awaitable<ReadOutcome> read_request(Connection& connection, boost::beast::flat_buffer& buffer,
                                                 const ReadLimits& limits);

// Writes the response; a pause longer than idle (a client that stopped reading) fails it.
boost::asio::awaitable<bool> write_response(Connection& connection, Response& response,
                                            std::chrono::steady_clock::duration idle);

// Writes a prepared answer's bytes, failing the same way.
boost::asio::awaitable<bool> write_prepared(Connection& connection, const PreparedAnswer& answer,
                                            std::chrono::steady_clock::duration idle);

// Why a request's body length is ambiguous, if it is (RFC 9112 §6.1, §6.3): a front proxy and
// this server could then disagree on where the next request begins.
std::optional<std::string_view> framing_problem(const beast_http::request_header<>& header);

}  // namespace corvane::http
