/*
 * Moves single HTTP messages over a Connection, arming a deadline before each socket operation and
 * disarming it afterwards. read_request parses the header, checks its framing, then takes in the
 * body piece by piece; a failure becomes a refusal to send or, if the client has left, nothing.
 * Both writers loop over partial writes and report failure as false, leaving the caller to close
 * the connection.
 */
#include "http/message_io.hpp"

#include <array>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "http/envelope.hpp"
#include "util/text.hpp"

namespace corvane::http {

namespace asio = boost::asio;
using asio::use_awaitable;

namespace {

// fail() needs a request for its version and keep-alive flag, and none was read in full, so a
// minimal HTTP/1.1 one is made up. Keep-alive is turned off because the start of the next request
// can no longer be relied on.
Response refusal(Status status, std::string_view msg) {
    const Request request{Verb::get, "/", 11};
    auto response = fail(status, msg, request);
    response.keep_alive(false);
    return response;
}

// The answer to a read that failed: nothing when the client went away, else the reason.
std::optional<Response> refusal_for(const boost::system::error_code& error, bool timed_out) {
    // The flag is tested before the error: an operation cut short can report operation_aborted,
    // which the list below treats as a departed client.
    if (timed_out) return refusal(Status::request_timeout, "Request timed out");
    if (error == beast_http::error::body_limit) return refusal(Status::payload_too_large, "Request body too large");
    if (error == beast_http::error::end_of_stream || error == beast_http::error::partial_message ||
        error == asio::error::connection_reset || error == asio::error::operation_aborted ||
        error == asio::error::eof || error == asio::error::bad_descriptor) {
        return std::nullopt;
    }
    return refusal(Status::bad_request, "Malformed HTTP request");
}

}  // namespace

std::optional<std::string_view> framing_problem(const beast_http::request_header<>& header) {
    const auto [first, last] = header.equal_range(beast_http::field::transfer_encoding);
    if (first == last) return std::nullopt;
    if (header.version() < 11) return "Transfer-Encoding is not allowed in HTTP/1.0";
    if (header.count(beast_http::field::content_length) != 0) {
        return "Transfer-Encoding and Content-Length must not be sent together";
    }
    // Counted across repeated header lines and comma-separated lists alike: "gzip, chunked" gives
    // 2 and is refused, and so does "chunked" sent on two lines.
    std::size_t codings = 0;
    bool chunked_only = true;
    for (auto field = first; field != last; ++field) {
        for (const auto coding : beast_http::token_list{field->value()}) {
            ++codings;
            chunked_only = chunked_only && util::equals_ignoring_case(coding, "chunked");
        }
    }
    if (codings != 1 || !chunked_only) return "Only the chunked transfer coding is accepted";
    return std::nullopt;
}

// Bytes read beyond this request stay in buffer, so the caller must pass the same buffer for the
// next one or lose its beginning.
asio::awaitable<ReadOutcome> read_request(Connection& connection, boost::beast::flat_buffer& buffer,
                                          const ReadLimits& limits) {
    beast_http::request_parser<beast_http::string_body> parser;
    // Must be set before the header is read, because a Content-Length above the limit already
    // fails there.
    parser.body_limit(limits.body_limit);
    connection.arm(limits.idle);
    auto [header_error, header_bytes] =
        co_await beast_http::async_read_header(connection.socket(), buffer, parser, asio::as_tuple(use_awaitable));
    connection.disarm();
    if (header_error) co_return ReadOutcome{std::nullopt, refusal_for(header_error, connection.timed_out())};
    // Checked before any of the body is parsed, while its length is still in question.
    if (const auto problem = framing_problem(parser.get())) {
        co_return ReadOutcome{std::nullopt, refusal(Status::bad_request, *problem)};
    }
    // A slow but steady upload goes on as long as it keeps moving.
    while (!parser.is_done()) {
        connection.arm(limits.idle);
        auto [body_error, body_bytes] =
            co_await beast_http::async_read_some(connection.socket(), buffer, parser, asio::as_tuple(use_awaitable));
        connection.disarm();
        if (body_error) co_return ReadOutcome{std::nullopt, refusal_for(body_error, connection.timed_out())};
    }
    co_return ReadOutcome{parser.release(), std::nullopt};
}

asio::awaitable<bool> write_response(Connection& connection, Response& response,
                                     std::chrono::steady_clock::duration idle) {
    // The serializer refers to the response without copying it, so the response must outlive this
    // coroutine.
    beast_http::response_serializer<beast_http::string_body> serializer(response);
    while (!serializer.is_done()) {
        connection.arm(idle);
        auto [error, written] =
            co_await beast_http::async_write_some(connection.socket(), serializer, asio::as_tuple(use_awaitable));
        connection.disarm();
        if (error) co_return false;
    }
    co_return true;
}

asio::awaitable<bool> write_prepared(Connection& connection, const PreparedAnswer& answer,
                                     std::chrono::steady_clock::duration idle) {
    const auto total = answer.head.size() + answer.body.size();
    for (std::size_t sent = 0; sent < total;) {
        // With a head of 100 bytes and a body of 50, 80 bytes sent leave 20 of the head plus the
        // whole body; 120 sent leave the body from offset 20.
        const auto rest =
            sent < answer.head.size()
                ? std::array{asio::buffer(answer.head.substr(sent)), asio::buffer(answer.body)}
                : std::array{asio::buffer(answer.body.substr(sent - answer.head.size())), asio::const_buffer{}};
        connection.arm(idle);
        auto [error, written] = co_await connection.socket().async_write_some(rest, asio::as_tuple(use_awaitable));
        connection.disarm();
        if (error) co_return false;
        sent += written;
    }
    co_return true;
}

}  // namespace corvane::http
