/*
 * Accepts TCP connections on several io_contexts and runs each one as a coroutine that reads a
 * request, answers it and loops while the connection is kept alive. The constructor binds the
 * sockets and hooks the signals, run() launches the accept loops, and stop() closes the acceptors
 * and polls until in_flight_ is zero or the drain deadline passes. Accept loops and sessions share
 * connections_, where a slot is reserved before accepting and released when the session ends, and
 * stopping_, which they check after their waits.
 */
#include "http/listener.hpp"

#include <spdlog/spdlog.h>

#include <atomic>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include "http/envelope.hpp"
#include "http/message_io.hpp"
#include "http/router.hpp"

namespace corvane::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::use_awaitable;
using asio::ip::tcp;

namespace {

// Atomic because sessions on different threads draw from it; ids are unique only within one run of
// the process.
std::atomic<std::uint64_t> next_request_id{1};

// Turns a std::exception from the handler into a 500, so the session can still answer and go on.
// The exception text goes to the log, while the client gets a fixed message.
asio::awaitable<Response> answer(const Handler& handler, const Request& request, const Context& context) {
    try {
        co_return co_await handler(request, context);
    } catch (const std::exception& error) {
        spdlog::error("event=handler_exception what=\"{}\"", error.what());
    }
    co_return fail(Status::internal_server_error, "Internal server error", request);
}

// Accepting fails this way while the process or the system is out of descriptors; the pending
// connection stays queued, so retrying at once would only spin.
bool out_of_descriptors(const boost::system::error_code& error) {
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
           error == asio::error::no_memory ||
           error == boost::system::errc::make_error_code(boost::system::errc::too_many_files_open_in_system);
}

// as_tuple delivers a cancelled wait as a value instead of an exception, so the caller just
// resumes early.
asio::awaitable<void> pause(asio::steady_timer& timer, std::chrono::milliseconds duration) {
    timer.expires_after(duration);
    co_await timer.async_wait(asio::as_tuple(use_awaitable));
}

}  // namespace

// The shared_ptr lives in this coroutine's frame, which keeps the reference handed to
// serve_requests valid for the whole session.
asio::awaitable<void> Listener::serve_session(std::shared_ptr<Connection> connection) {
    co_await serve_requests(*connection);
    connections_.working(*connection);
    boost::system::error_code ignored;
    connection->socket().shutdown(tcp::socket::shutdown_send, ignored);
    connection->socket().close(ignored);
    // Released after the close, so the slot is not handed on while this session still holds its
    // descriptor.
    connections_.release();
}

asio::awaitable<void> Listener::serve_requests(Connection& connection) {
    boost::system::error_code endpoint_error;
    // A peer that has already gone gives an error here instead of an exception; its requests then
    // carry an empty client address.
    const auto peer = connection.socket().remote_endpoint(endpoint_error);
    beast::flat_buffer buffer;
    for (;;) {
        // Bytes left in the buffer belong to a request the client sent early. Waiting for the
        // socket to become readable could then stall, since the data has already been taken from
        // it.
        if (buffer.size() == 0) {
            connections_.waiting(connection);
            connection.arm(options_.idle_timeout);
            auto [wait_error] =
                co_await connection.socket().async_wait(tcp::socket::wait_read, asio::as_tuple(use_awaitable));
            connection.disarm();
            connections_.working(connection);
            // Idle too long, closed to make room, or the server stops.
            if (wait_error || stopping_) co_return;
        }
        auto read = co_await read_request(connection, buffer, {options_.body_limit, options_.idle_timeout});
        if (!read.request) {
            if (read.refusal) co_await write_response(connection, *read.refusal, options_.idle_timeout);
            co_return;
        }
        const auto& request = *read.request;

        // Once a stop has begun, requests take the normal path instead, where the response can
        // still be changed to announce that the connection closes.
        if (prepared_ && !stopping_) {
            if (const auto prepared = prepared_(request)) {
                in_flight_.fetch_add(1);
                const bool written = co_await write_prepared(connection, *prepared, options_.idle_timeout);
                in_flight_.fetch_sub(1);
                if (!written || stopping_) co_return;
                continue;
            }
        }

        const auto started = std::chrono::steady_clock::now();
        const Context context{
            endpoint_error ? std::string{} : client_address(request, peer.address(), options_.trusted_proxies),
            next_request_id.fetch_add(1)};
        // Counted until its answer is written, so a stop waits for the whole answer.
        in_flight_.fetch_add(1);
        auto response = co_await answer(handler_, request, context);
        // Checked after the handler has run, so a stop that began meanwhile is announced in this
        // very answer.
        if (stopping_) response.keep_alive(false);
        const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
        // The path only: query strings may carry secrets.
        spdlog::info("method={} path={} status={} duration_ms={:.2f} request_id={}", request.method_string(),
                     std::string(path_of(request.target())), response.result_int(), elapsed.count(),
                     context.request_id);
        const bool written = co_await write_response(connection, response, options_.idle_timeout);
        in_flight_.fetch_sub(1);
        if (!written || !response.keep_alive() || stopping_) co_return;
    }
}

// Waits for a pending connection, reserves a slot and only then accepts, so an accepted socket has
// its slot from the start. Until the accept, the connection stays in the kernel's queue.
asio::awaitable<void> Listener::accept_loop(tcp::acceptor& acceptor) {
    asio::steady_timer timer(acceptor.get_executor());
    for (;;) {
        auto [wait_error] = co_await acceptor.async_wait(tcp::acceptor::wait_read, asio::as_tuple(use_awaitable));
        if (wait_error || stopping_) co_return;
        if (!connections_.try_reserve()) {
            // At the cap: the longest idle connection makes room; when every connection is
            // busy, the newcomer waits in the backlog until one ends.
            const bool closing = connections_.close_oldest_idle();
            // A connection being closed needs only a moment to give back its slot, so the retry
            // comes after 5 ms; with nothing idle to close, 50 ms keeps the loop from spinning.
            co_await pause(timer, std::chrono::milliseconds(closing ? 5 : 50));
            continue;
        }
        auto [error, socket] = co_await acceptor.async_accept(asio::as_tuple(use_awaitable));
        if (error) {
            // No session was started that could release the reserved slot, so a failed accept must
            // return it here or the cap would shrink by one each time.
            connections_.release();
            if (error == asio::error::operation_aborted || stopping_) co_return;
            if (out_of_descriptors(error)) {
                spdlog::warn("event=accept_failed error=\"{}\"", error.message());
                connections_.close_oldest_idle();
                co_await pause(timer, std::chrono::milliseconds(100));
            }
            continue;
        }
        // The session runs on the acceptor's own context, and so on that context's single thread.
        // From here on serve_session is responsible for the slot.
        asio::co_spawn(acceptor.get_executor(), serve_session(std::make_shared<Connection>(std::move(socket))),
                       asio::detached);
    }
}

namespace {

// Throws when opening, binding or listening fails. The socket options are set before bind because
// they decide whether the address may be shared, and every context after the first binds the same
// port.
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

// Throws if the host is not an IP address literal, since make_address resolves no names, or if the
// port cannot be bound. The limit is read from options_, which is declared before connections_ and
// so is already initialized, while the parameter has been moved from.
Listener::Listener(ListenerOptions options)
    : options_(std::move(options)),
      connections_(options_.max_connections != 0 ? options_.max_connections : default_connection_limit()) {
    unsigned threads = options_.threads != 0 ? options_.threads : std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, and at least one context is
    // needed because signals_ uses the first.
    if (threads == 0) threads = 1;
    tcp::endpoint endpoint{asio::ip::make_address(options_.host), options_.port};
    for (unsigned i = 0; i < threads; ++i) {
        // The hint of 1 tells Asio that a single thread runs this context; stop() may still post
        // to it from another thread.
        contexts_.push_back(std::make_unique<asio::io_context>(1));
        acceptors_.push_back(open_acceptor(*contexts_.back(), endpoint));
        // Port 0 is resolved by the first bind; the others must share that port.
        endpoint.port(acceptors_.back()->local_endpoint().port());
    }
    port_ = endpoint.port();
    signals_ = std::make_unique<asio::signal_set>(*contexts_.front(), SIGINT, SIGTERM);
    signals_->async_wait([this](const boost::system::error_code& error, int) {
        // An error means the wait was cancelled, not that a signal arrived.
        if (!error) stop();
    });
}

Listener::~Listener() {
    for (auto& context : contexts_) context->stop();
}

// Blocks the calling thread. Both callables are stored before any loop is spawned, because
// sessions read them without a lock.
void Listener::run(Handler handler, PreparedAnswers prepared) {
    handler_ = std::move(handler);
    prepared_ = std::move(prepared);
    for (std::size_t i = 0; i < contexts_.size(); ++i) {
        asio::co_spawn(*contexts_[i], accept_loop(*acceptors_[i]), asio::detached);
    }
    // With four contexts, three workers start and the caller's thread runs the first. The jthreads
    // join when this vector is destroyed, so run() returns only after each context has finished.
    std::vector<std::jthread> workers;
    for (std::size_t i = 1; i < contexts_.size(); ++i) {
        workers.emplace_back([context = contexts_[i].get()] { context->run(); });
    }
    contexts_.front()->run();
}

void Listener::stop() {
    // Only the first call gets past the exchange; later ones change nothing.
    if (stopping_.exchange(true)) return;
    for (std::size_t i = 0; i < contexts_.size(); ++i) {
        // An Asio socket must not be used from two threads at once, so each acceptor is closed on
        // its own context. Closing it ends the wait pending in accept_loop.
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
    // Looks again every 20 ms: a request that ends 5 ms after one check is noticed 15 ms later, at
    // the next.
    drain_timer_->expires_after(std::chrono::milliseconds(20));
    drain_timer_->async_wait([this](const boost::system::error_code&) { wait_for_drain(); });
}

}  // namespace corvane::http
