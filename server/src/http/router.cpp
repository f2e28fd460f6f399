/*
 * Looks up a request by path, then by method. A known path without the method gets 405 and an
 * Allow header listing the registered verbs; an unknown one goes to the fallback or gets 404.
 */
#include "http/router.hpp"

#include "http/envelope.hpp"

namespace corvane::http {

std::string_view path_of(std::string_view target) {
    // Without a question mark find returns npos, and substr keeps the whole target.
    return target.substr(0, target.find('?'));
}

void Router::add(Verb verb, std::string path, Handler handler) {
    routes_[std::move(path)][verb] = std::move(handler);
}

namespace {

bool under_api(std::string_view path) {
    // "/v7" and "/v7/x" match but "/v7x" does not; testing equality first keeps the index in
    // range.
    return path == Router::api_prefix ||
           (path.starts_with(Router::api_prefix) && path[Router::api_prefix.size()] == '/');
}

}  // namespace

boost::asio::awaitable<Response> Router::dispatch(const Request& request, const Context& context) const {
    const auto path = path_of(request.target());
    const auto found = routes_.find(path);
    if (found == routes_.end()) {
        if (!under_api(path) && fallback_) co_return co_await fallback_(request, context);
        co_return fail(Status::not_found, "Unknown path", request);
    }
    const auto handler = found->second.find(request.method());
    if (handler == found->second.end()) {
        auto response = fail(Status::method_not_allowed, "Method not allowed", request);
        std::string allow;
        for (const auto& [verb, _] : found->second) {
            if (!allow.empty()) allow += ", ";
            allow += beast_http::to_string(verb);
        }
        response.set(beast_http::field::allow, allow);
        co_return response;
    }
    co_return co_await handler->second(request, context);
}

Handler Router::as_handler() const {
    // Captures the router by pointer, so it must outlive the handler and stay in place.
    return [this](const Request& request, const Context& context) { return dispatch(request, context); };
}

}  // namespace corvane::http
