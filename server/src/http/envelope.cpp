#include "http/envelope.hpp"

#include <boost/json/serialize.hpp>

namespace corvane::http {

Response envelope(Status status, int code, std::string_view msg, boost::json::value data, const Request& request) {
    boost::json::object body;
    body["code"] = code;
    body["msg"] = msg;
    body["http_code"] = static_cast<int>(status);
    body["data"] = std::move(data);
    Response response{status, request.version()};
    response.set(beast_http::field::content_type, "application/json; charset=utf-8");
    response.set(beast_http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    response.keep_alive(request.keep_alive());
    response.body() = boost::json::serialize(body);
    response.prepare_payload();
    return response;
}

Response ok(boost::json::value data, const Request& request) {
    return envelope(Status::ok, 0, "ok", std::move(data), request);
}

Response fail(Status status, std::string_view msg, const Request& request) {
    return envelope(status, static_cast<int>(status), msg, nullptr, request);
}

}  // namespace corvane::http
