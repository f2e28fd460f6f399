#include "http/listener.hpp"

#include <spdlog/spdlog.h>

#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include "http/envelope.hpp"
#include "http/router.hpp"

namespace corvane::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::use_awaitable;
using asio::ip::tcp;

namespace {

std::atomic<std::uint64_t> next_request_id{1};

Response bad_transport_request(Status status, std::string_view msg) {
    Request request{Verb::get, "/", 11};
    auto response = fail(status, msg, request);
    response.keep_alive(false);
    return response;
}

asio::awaitable<Response> answer(const Handler& handler, const Request& request, const Context& context) {
    try {
        co_return co_await handler(request, context);
    } catch (const std::exception& error) {
        spdlog::error("event=handler_exception what=\"{}\"", error.what());
    }
    co_return fail(Status::internal_server_error, "Internal server error", request);
}

}  // namespace

asio::awaitable<void> Listener::serve_session(tcp::socket socket) {
    const auto& options = options_;
    boost::system::error_code endpoint_error;
    const auto peer = socket.remote_endpoint(endpoint_error);
    const auto peer_address = endpoint_error ? std::string{} : peer.address().to_string();
    beast::tcp_stream stream(std::move(socket));
    beast::flat_buffer buffer;
    for (;;) {
        beast_http::request_parser<beast_http::string_body> parser;
        parser.body_limit(options.body_limit);
        stream.expires_after(options.request_timeout);
        auto [read_error, _] = co_await beast_http::async_read(stream, buffer, parser, asio::as_tuple(use_awaitable));
        if (read_error == beast_http::error::end_of_stream || read_error == beast::error::timeout ||
            read_error == asio::error::connection_reset || read_error == asio::error::operation_aborted) {
            break;
        }
        if (read_error) {
            const bool too_large = read_error == beast_http::error::body_limit;
            auto response = too_large ? bad_transport_request(Status::payload_too_large, "Request body too large")
                                      : bad_transport_request(Status::bad_request, "Malformed HTTP request");
            co_await beast_http::async_write(stream, response, asio::as_tuple(use_awaitable));
            break;
        }

        const auto started = std::chrono::steady_clock::now();
        const Context context{peer_address, next_request_id.fetch_add(1)};
        const auto request_id = context.request_id;
        auto request = parser.release();
        in_flight_.fetch_add(1);
        auto response = co_await answer(handler_, request, context);
        in_flight_.fetch_sub(1);
        if (stopping_) response.keep_alive(false);
        const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
        // The path only: query strings may carry secrets.
        spdlog::info("method={} path={} status={} duration_ms={:.2f} request_id={}", request.method_string(),
                     std::string(path_of(request.target())), response.result_int(), elapsed.count(), request_id);

        stream.expires_after(options.request_timeout);
        auto [write_error, __] = co_await beast_http::async_write(stream, response, asio::as_tuple(use_awaitable));
        if (write_error || !response.keep_alive()) break;
    }
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
}

asio::awaitable<void> Listener::accept_loop(tcp::acceptor& acceptor) {
    for (;;) {
        auto [error, socket] = co_await acceptor.async_accept(asio::as_tuple(use_awaitable));
        if (error == asio::error::operation_aborted || stopping_) co_return;
        if (error) continue;
        asio::co_spawn(acceptor.get_executor(), serve_session(std::move(socket)), asio::detached);
    }
}

namespace {

std::unique_ptr<tcp::acceptor> open_acceptor(asio::io_context& context, const tcp::endpoint& endpoint) {
    auto acceptor = std::make_unique<tcp::acceptor>(context);
    acceptor->open(endpoint.protocol());
    acceptor->set_option(asio::socket_base::reuse_address(true));
    const int enable = 1;
    ::setsockopt(acceptor->native_handle(), SOL_SOCKET, SO_REUSEPORT, &enable, sizeof enable);
    acceptor->bind(endpoint);
    acceptor->listen(asio::socket_base::max_listen_connections);
    return acceptor;
}

}  // namespace

Listener::Listener(ListenerOptions options) : options_(std::move(options)) {
    unsigned threads = options_.threads != 0 ? options_.threads : std::thread::hardware_concurrency();
    if (threads == 0) threads = 1;
    tcp::endpoint endpoint{asio::ip::make_address(options_.host), options_.port};
    for (unsigned i = 0; i < threads; ++i) {
        contexts_.push_back(std::make_unique<asio::io_context>(1));
        acceptors_.push_back(open_acceptor(*contexts_.back(), endpoint));
        // Port 0 is resolved by the first bind; the others must share that port.
        endpoint.port(acceptors_.back()->local_endpoint().port());
    }
    port_ = endpoint.port();
    signals_ = std::make_unique<asio::signal_set>(*contexts_.front(), SIGINT, SIGTERM);
    signals_->async_wait([this](const boost::system::error_code& error, int) {
        if (!error) stop();
    });
}

Listener::~Listener() {
    for (auto& context : contexts_) context->stop();
}

void Listener::run(Handler handler) {
    handler_ = std::move(handler);
    for (std::size_t i = 0; i < contexts_.size(); ++i) {
        asio::co_spawn(*contexts_[i], accept_loop(*acceptors_[i]), asio::detached);
    }
    std::vector<std::jthread> workers;
    for (std::size_t i = 1; i < contexts_.size(); ++i) {
        workers.emplace_back([context = contexts_[i].get()] { context->run(); });
    }
    contexts_.front()->run();
}

void Listener::stop() {
    if (stopping_.exchange(true)) return;
    for (std::size_t i = 0; i < contexts_.size(); ++i) {
        asio::post(*contexts_[i], [this, i] {
            boost::system::error_code ignored;
            acceptors_[i]->close(ignored);
        });
    }
    drain_deadline_ = std::chrono::steady_clock::now() + options_.drain_timeout;
    drain_timer_ = std::make_unique<asio::steady_timer>(*contexts_.front());
    wait_for_drain();
}

// Requests already being answered finish before the contexts stop; idle keep-alive
// connections are simply dropped.
void Listener::wait_for_drain() {
    if (in_flight_ == 0 || std::chrono::steady_clock::now() >= drain_deadline_) {
        for (auto& context : contexts_) context->stop();
        return;
    }
    drain_timer_->expires_after(std::chrono::milliseconds(20));
    drain_timer_->async_wait([this](const boost::system::error_code&) { wait_for_drain(); });
}

}  // namespace corvane::http
