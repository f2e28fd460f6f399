/*
 * Puts the endpoint actions behind one request path: the Application-Id is checked, the caller is
 * authenticated and the body parsed on the blocking pool, the action runs, and its result or
 * exception becomes an envelope. The public registration methods differ in the verb and in which
 * member of a Route they fill, and perform() chooses how to run the action from that member.
 * Parsing, the body helpers and the actions refuse by throwing Refusal, which one group of catch
 * clauses turns into the answer, so an action needs no error handling for its input.
 */
#include "api/endpoint.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "http/envelope.hpp"
#include "refusal.hpp"
#include "store/connection.hpp"
#include "util/json.hpp"

namespace corvane::api {

namespace json = boost::json;

namespace {

Refusal bad_member(std::string_view name, std::string_view kind) {
    return {http::Status::bad_request, std::string(name) + " must be " + std::string(kind)};
}

json::object parse_body(const http::Request& request) {
    // A multipart upload is read by its own endpoint.
    if (request[http::beast_http::field::content_type].starts_with("multipart/form-data")) return {};
    const auto& text = request.body();
    // A body of nothing but whitespace, such as "\r\n", counts as no body. An endpoint with only
    // optional members then still works, and a required one is refused by its helper.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    json::error_code error;
    auto value = util::parse_json(text, error);
    if (error) {
        // Only a parser limit adds its own text; other syntax errors answer with the bare
        // "Malformed JSON body".
        const auto limit = util::json_limit_problem(error);
        throw Refusal(http::Status::bad_request, "Malformed JSON body" + (limit ? ": " + *limit : std::string{}));
    }
    if (!value.is_object()) throw Refusal(http::Status::bad_request, "The body must be a JSON object");
    return std::move(value.as_object());
}

}  // namespace

std::string_view Call::authorization() const {
    return request[http::beast_http::field::authorization];
}

// Registered handlers capture this object, which itself holds references to the router, pool and
// sessions, so it must stay in place and outlive the requests.
Endpoints::Endpoints(http::Router& router, exec::BlockingPool& pool, auth::Sessions& sessions,
                     std::vector<std::string> application_ids)
    : router_(router), pool_(pool), sessions_(sessions), application_ids_(std::move(application_ids)) {}

void Endpoints::get(const std::string& path, Access access, Action action) {
    add(http::Verb::get, path, access, std::move(action));
}

void Endpoints::post(const std::string& path, Access access, Action action) {
    add(http::Verb::post, path, access, std::move(action));
}

void Endpoints::post_async(const std::string& path, Access access, AsyncAction action) {
    // The braces follow the member order of Route; the two empty functions are what steers
    // perform() to the third.
    add(http::Verb::post, path, {access, {}, std::move(action), {}});
}

void Endpoints::get_text(const std::string& path, Access access, TextAction action) {
    add(http::Verb::get, path, {access, {}, {}, std::move(action)});
}

void Endpoints::post_text(const std::string& path, Access access, TextAction action) {
    add(http::Verb::post, path, {access, {}, {}, std::move(action)});
}

void Endpoints::add(http::Verb verb, const std::string& path, Access access, Action action) {
    add(verb, path, {access, std::move(action), {}, {}});
}

boost::asio::awaitable<Endpoints::Data> Endpoints::perform(const Route& route, Call& call) {
    const auto check = [&] {
        // Authentication comes first, so when it throws, the body is not parsed.
        if (route.access == Access::signed_in) call.account = sessions_.authenticate(call.authorization());
        call.body = parse_body(call.request);
    };
    // An empty std::function tests false, so the filled member decides. The last branch tests
    // nothing and relies on async_action being set.
    if (route.action) {
        // The captures by reference hold because this coroutine stays suspended, its frame alive,
        // until the pool job has ended.
        co_return Data{std::in_place_index<0>, co_await pool_.run([&] {
                           check();
                           return route.action(call);
                       })};
    }
    if (route.text_action) {
        co_return Data{std::in_place_index<1>, co_await pool_.run([&] {
                           check();
                           return route.text_action(call);
                       })};
    }
    // Only the checks use a pool thread here. The action then runs in the coroutine itself, so it
    // must not block there.
    co_await pool_.run(check);
    co_return Data{std::in_place_index<0>, co_await route.async_action(call)};
}

void Endpoints::add(http::Verb verb, const std::string& path, Route route) {
    router_.add(
        verb, "/v7" + path,
        [this, route = std::move(route)](const http::Request& request,
                                         const http::Context& context) -> boost::asio::awaitable<http::Response> {
            // Tested before perform(), so a missing or unknown id costs no pool job and no session
            // lookup.
            const auto application_id = request["Application-Id"];
            if (application_id.empty()) {
                co_return http::fail(http::Status::forbidden, "Missing Application-Id header", request);
            }
            if (std::ranges::find(application_ids_, application_id) == application_ids_.end()) {
                co_return http::fail(http::Status::forbidden, "Unknown Application-Id", request);
            }
            // The account starts empty and is filled only for signed_in routes; caller()
            // dereferences it unchecked, so an action open to anyone must not use it.
            Call call{request, context, {}, std::nullopt};
            auto status = http::Status::ok;
            std::string message;
            Data data;
            // A Refusal's text goes to the client as it is. For other exceptions what() goes only
            // to the log, under the request id, and the client gets a fixed sentence.
            try {
                data = co_await perform(route, call);
            } catch (const Refusal& refusal) {
                status = refusal.status;
                message = refusal.what();
            } catch (const store::DatabaseError& error) {
                spdlog::error("event=database_error request_id={} what=\"{}\"", context.request_id, error.what());
                status = http::Status::service_unavailable;
                message = "The database is unavailable";
            } catch (const std::exception& error) {
                spdlog::error("event=handler_exception request_id={} what=\"{}\"", context.request_id, error.what());
                status = http::Status::internal_server_error;
                message = "Internal server error";
            }
            if (status != http::Status::ok) co_return http::fail(status, message, request);
            // The text enters the envelope as JSON, so a text action must return a complete JSON
            // value.
            if (auto* text = std::get_if<std::string>(&data)) co_return http::ok_with_data_text(*text, request);
            co_return http::ok(std::move(std::get<json::value>(data)), request);
        });
}

std::string text_member(const json::object& body, std::string_view name) {
    const auto* value = body.if_contains(name);
    // Absent, null and wrongly typed members get the same answer, for example "ws_id must be a
    // text"; an empty string passes.
    if (value == nullptr || !value->is_string()) throw bad_member(name, "a text");
    return std::string(value->as_string());
}

std::optional<std::string> optional_text_member(const json::object& body, std::string_view name) {
    const auto* value = body.if_contains(name);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (!value->is_string()) throw bad_member(name, "a text");
    return std::string(value->as_string());
}

bool optional_flag_member(const json::object& body, std::string_view name) {
    const auto* value = body.if_contains(name);
    if (value == nullptr || value->is_null()) return false;
    // Nothing is converted: 1 and "true" are refused.
    if (!value->is_bool()) throw bad_member(name, "a bool");
    return value->get_bool();
}

const json::object& object_member(const json::object& body, std::string_view name) {
    const auto* value = body.if_contains(name);
    if (value == nullptr || !value->is_object()) throw bad_member(name, "an object");
    // The reference points into the body, so it is valid only while the body lives unchanged.
    return value->as_object();
}

const json::array& array_member(const json::object& body, std::string_view name) {
    const auto* value = body.if_contains(name);
    if (value == nullptr || !value->is_array()) throw bad_member(name, "a list");
    return value->as_array();
}

}  // namespace corvane::api
