/*
 * Answers a liveness call with the version, registered directly on the router, so it passes no
 * Application-Id check, blocking pool or database.
 */
#include "api/health.hpp"

#include <boost/json/object.hpp>

#include "http/envelope.hpp"

namespace corvane::api {

void add_health_routes(http::Router& router) {
    router.add(http::Verb::get, "/v7/health",
               [](const http::Request& request, const http::Context&) -> boost::asio::awaitable<http::Response> {
                   co_return http::ok(boost::json::object{{"version", CORVANE_VERSION}}, request);
               });
}

}  // namespace corvane::api
