/*
 * Composes the JSON responses of the API. Serialized objects and spliced text both end in
 * json_answer, which sets the common headers and takes HTTP version and keep-alive from the
 * request.
 */
#include "http/envelope.hpp"

#include <boost/json/serialize.hpp>

namespace corvane::http {

namespace {

Response json_answer(Status status, std::string body, const Request& request) {
    Response response{status, request.version()};
    response.set(beast_http::field::content_type, "application/json; charset=utf-8");
    response.set(beast_http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    response.keep_alive(request.keep_alive());
    response.body() = std::move(body);
    // Derives Content-Length from the body, so it must come after the body is set.
    response.prepare_payload();
    return response;
}

}  // namespace

Response envelope(Status status, int code, std::string_view msg, boost::json::value data, const Request& request) {
    boost::json::object body;
    // Boost.JSON objects keep insertion order, so these assignments fix the order that
    // ok_with_data_text repeats by hand.
    body["code"] = code;
    body["msg"] = msg;
    body["http_code"] = static_cast<int>(status);
    body["data"] = std::move(data);
    return json_answer(status, boost::json::serialize(body), request);
}

Response ok(boost::json::value data, const Request& request) {
    return envelope(Status::ok, 0, "ok", std::move(data), request);
}

// The text is not parsed, so it must be one complete JSON value: empty text would give "data":}
// and break the document.
Response ok_with_data_text(std::string_view data_json, const Request& request) {
    // The members of envelope() in the same order, with the data spliced in as it is.
    constexpr std::string_view head = R"({"code":0,"msg":"ok","http_code":200,"data":)";
    std::string body;
    body.reserve(head.size() + data_json.size() + 1);
    body.append(head).append(data_json).push_back('}');
    return json_answer(Status::ok, std::move(body), request);
}

Response fail(Status status, std::string_view msg, const Request& request) {
    return envelope(status, static_cast<int>(status), msg, nullptr, request);
}

}  // namespace corvane::http
