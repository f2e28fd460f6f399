/*
 * Wraps a handler in a coroutine that settles the cross-origin question around it. A preflight
 * ends here with 204 or 403 and never reaches the inner handler. Other requests run the inner
 * handler first, and its response then gains the origin headers if the origin is listed.
 */
#include "http/cors.hpp"

#include <algorithm>

#include "http/envelope.hpp"

namespace corvane::http {

namespace {

constexpr std::string_view allowed_methods = "GET, POST, OPTIONS";
constexpr std::string_view allowed_headers = "Authorization, Application-Id, X-Version, Content-Type";

void name_origin(Response& response, std::string_view origin) {
    response.set(beast_http::field::access_control_allow_origin, origin);
    response.set(beast_http::field::vary, "Origin");
}

}  // namespace

Handler with_cors(std::vector<std::string> allowed_origins, Handler inner) {
    return [origins = std::move(allowed_origins), inner = std::move(inner)](
               const Request& request, const Context& context) -> boost::asio::awaitable<Response> {
        const auto origin = request[beast_http::field::origin];
        // The match is on the whole origin text, so scheme, host and port must all agree; a
        // request without Origin is never allowed.
        const bool allowed = !origin.empty() && std::ranges::find(origins, origin) != origins.end();
        // OPTIONS without Access-Control-Request-Method is no preflight and goes on to the inner
        // handler.
        const bool preflight =
            request.method() == Verb::options && request.count(beast_http::field::access_control_request_method) != 0;
        if (preflight) {
            if (!allowed) co_return fail(Status::forbidden, "Origin not allowed", request);
            Response response{Status::no_content, request.version()};
            name_origin(response, origin);
            response.set(beast_http::field::access_control_allow_methods, allowed_methods);
            response.set(beast_http::field::access_control_allow_headers, allowed_headers);
            response.set(beast_http::field::access_control_max_age, "600");
            response.keep_alive(request.keep_alive());
            response.prepare_payload();
            co_return response;
        }
        auto response = co_await inner(request, context);
        // An unlisted origin still gets its answer, but without the header the browser withholds
        // it from the page.
        if (allowed) name_origin(response, origin);
        co_return response;
    };
}

}  // namespace corvane::http
