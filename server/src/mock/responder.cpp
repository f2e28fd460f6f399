/*
 * Compiles stored endpoints into ready answers and finds the one for a request under the mock
 * prefix. route_of makes a key and a compiled response from one endpoint, MatchTable indexes those
 * of one mock server, and MockDirectory maps each guid to its table. Writers replace the whole map
 * with a changed copy, so a lookup does not wait for their mutex. A request is split into guid and
 * path and looked up by method and decoded path. answer_mock then builds a response, while
 * prepared_mock_answer hands out the compiled head and body and returns nothing for what it leaves
 * to the general way.
 */
#include "mock/responder.hpp"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <sstream>

#include "mock/model.hpp"
#include "mock/policy.hpp"
#include "util/text.hpp"

namespace corvane::mock {

namespace json = boost::json;
namespace beast_http = http::beast_http;

namespace {

// Gives keys such as "GET users/1". A method has no space in it, so the first space ends it even
// when the path contains spaces. MatchTable::find builds the same form by hand and must change
// along with this.
std::string key_of(std::string_view method, std::string_view path) {
    std::string key;
    key.reserve(method.size() + 1 + path.size());
    key.append(method).append(" ").append(path);
    return key;
}

// Statuses below 200 need no case here, because is_mock_status keeps them from being compiled.
bool has_body(unsigned status) {
    return status != 204 && status != 304;
}

// Every answer under the mock prefix, errors and preflights included, is open to every origin
// and sandboxed.
void allow_any_origin(http::Response& response) {
    response.set(beast_http::field::access_control_allow_origin, "*");
    response.set(beast_http::field::access_control_expose_headers, "*");
    add_sandbox_headers(response);
}

http::Response configured_answer(const CompiledResponse& configured, unsigned version, bool keep_alive) {
    http::Response response;
    response.version(version);
    response.result(configured.status);
    response.set(beast_http::field::content_type, configured.content_type);
    allow_any_origin(response);
    // set replaces a field of the same name. compile_answer has already dropped the content type
    // and the refused names, so these headers cannot replace the fields set above.
    for (const auto& [name, value] : configured.headers) response.set(name, value);
    // Needs the version set above: HTTP/1.0 must name keep-alive in a Connection field, while in
    // HTTP/1.1 it is the default.
    response.keep_alive(keep_alive);
    // Must come before prepare_payload, which takes the Content-Length from the body.
    response.body() = configured.body;
    // A 204 or 304 has no body and no Content-Length (RFC 9110 8.6).
    if (has_body(configured.status)) response.prepare_payload();
    return response;
}

std::string wire_head(const CompiledResponse& configured) {
    std::ostringstream head;
    // 11 is Beast's number for HTTP/1.1. The head is fixed to that version with keep-alive, which
    // is why prepared_mock_answer takes only such requests. base() leaves the body out.
    head << configured_answer(configured, 11, true).base();
    return head.str();
}

// Expects an endpoint that went through with_defaults, since at() throws for a missing member.
CompiledResponse compile_answer(const json::object& endpoint) {
    CompiledResponse response;
    std::error_code not_whole;
    // Sets the error for text such as "200" and for fractions such as 200.5, so neither is cut
    // down to a valid status.
    const auto status = endpoint.at("status_code").to_number<std::int64_t>(not_whole);
    if (not_whole || !is_mock_status(status)) {
        // Stored before statuses were checked; answered as an error, never as configured.
        response.status = 500;
        response.content_type = "application/json";
        response.body = json::serialize(json::object{{"error", "The mock endpoint's status code cannot be answered"}});
        return response;
    }
    response.status = static_cast<unsigned>(status);
    // Without a text content type the answer has its status only, with no configured headers or
    // body.
    if (!endpoint.at("content_type").is_string()) return response;
    response.content_type = endpoint.at("content_type").as_string();
    const auto* headers = endpoint.at("headers").if_object();
    // Headers that are not an object count as none.
    for (const auto& [name, value] : headers ? *headers : json::object{}) {
        // The content type has its own member, so a second copy in the headers is not sent.
        if (beast_http::string_to_field(name) == beast_http::field::content_type) continue;
        auto text = value.is_string() ? std::string{value.get_string()} : json::serialize(value);
        // Rows stored before headers were checked may hold what a mock must not send.
        if (header_refusal(name, text)) continue;
        response.headers.emplace_back(name, std::move(text));
    }
    if (has_body(response.status)) response.body = body_bytes(endpoint.if_contains("body"));
    return response;
}

CompiledResponse compile(const json::object& endpoint) {
    auto response = compile_answer(endpoint);
    // The head comes last because its Content-Length counts the finished body.
    response.head = wire_head(response);
    return response;
}

http::Response json_error(http::Status status, std::string_view message, const http::Request& request) {
    http::Response response{status, request.version()};
    response.set(beast_http::field::content_type, "application/json");
    allow_any_origin(response);
    response.keep_alive(request.keep_alive());
    // The message can contain the method and path as the client sent them; serialising escapes
    // quotes and control characters in it.
    response.body() = json::serialize(json::object{{"error", message}});
    response.prepare_payload();
    return response;
}

http::Response preflight(const http::Request& request) {
    http::Response response{http::Status::no_content, request.version()};
    allow_any_origin(response);
    // The requested method and headers are echoed, so the browser is allowed what it is about to
    // send. The directory is not asked, so an unknown mock server gets the same answer.
    const std::string_view method = request[beast_http::field::access_control_request_method];
    response.set(beast_http::field::access_control_allow_methods,
                 method.empty() ? std::string_view{"GET, POST, PUT, PATCH, DELETE, HEAD, OPTIONS"} : method);
    if (const auto headers = request[beast_http::field::access_control_request_headers]; !headers.empty())
        response.set(beast_http::field::access_control_allow_headers, headers);
    // In seconds: a browser may reuse this permission for up to ten minutes.
    response.set(beast_http::field::access_control_max_age, "600");
    response.keep_alive(request.keep_alive());
    response.prepare_payload();
    return response;
}

// Where a request under the mock prefix goes: the mock server and the endpoint path.
struct MockTarget {
    // This and raw_path point into the request's target, so they must not outlive the request;
    // path is a copy of its own.
    std::string_view guid;
    std::string_view raw_path;  // as sent, without leading slashes
    std::string path;           // as the table compares it
};

// With the prefix removed, "abc//users/ada%20l?x=1" gives the guid "abc", the raw path
// "users/ada%20l" and the path "users/ada l".
std::optional<MockTarget> mock_target(const http::Request& request) {
    std::string_view target = request.target();
    if (!target.starts_with(mock_prefix)) return std::nullopt;
    target.remove_prefix(mock_prefix.size());
    // Cut before decoding, in the same order as match_path, so that both sides of the comparison
    // treat an escaped '?' alike.
    target = target.substr(0, target.find_first_of("?#"));
    const auto slash = target.find('/');
    MockTarget out;
    // Without a slash the whole rest is the guid and the path is empty.
    out.guid = target.substr(0, slash);
    out.raw_path = slash == std::string_view::npos ? std::string_view{} : target.substr(slash);
    while (out.raw_path.starts_with('/')) out.raw_path.remove_prefix(1);
    out.path = decoded_path(out.raw_path);
    return out;
}

// An OPTIONS request without the Access-Control-Request-Method field is an ordinary one, so a mock
// can configure an answer to it.
bool is_preflight(const http::Request& request) {
    return request.method() == http::Verb::options &&
           !request[beast_http::field::access_control_request_method].empty();
}

// Process-wide, so that no two directories ever share a generation.
std::atomic<std::uint64_t> next_generation{1};

}  // namespace

// Nothing comes back for an endpoint that is disabled or has no text path or method. The stored
// method is upper-cased, while a request's method is compared as sent. A readonly that is no
// boolean counts as the user's own endpoint.
std::shared_ptr<const RoutedAnswer> route_of(const json::value& item) {
    if (!item.is_object()) return nullptr;
    const auto endpoint = with_defaults(item.get_object());
    if (!endpoint.at("enabled").is_bool() || !endpoint.at("enabled").get_bool()) return nullptr;
    const auto* path = endpoint.if_contains("endpoint");
    if (!path || !path->is_string() || !endpoint.at("method").is_string()) return nullptr;
    const auto& readonly = endpoint.at("readonly");
    return std::make_shared<const RoutedAnswer>(
        RoutedAnswer{key_of(util::ascii_upper(endpoint.at("method").get_string()), match_path(path->get_string())),
                     readonly.is_bool() && readonly.get_bool(), compile(endpoint)});
}

namespace {

std::vector<std::shared_ptr<const RoutedAnswer>> routes_of(const json::array& items) {
    std::vector<std::shared_ptr<const RoutedAnswer>> routes;
    for (const auto& item : items)
        if (auto route = route_of(item)) routes.push_back(std::move(route));
    return routes;
}

}  // namespace

MatchTable::MatchTable(const json::array& items) : MatchTable(routes_of(items)) {}

// The entries point at responses inside the shared answers, so answers_ has to keep them alive for
// as long as the table exists.
MatchTable::MatchTable(std::vector<std::shared_ptr<const RoutedAnswer>> answers) : answers_(std::move(answers)) {
    entries_.reserve(answers_.size());
    // The user's own endpoints come before the built-in examples, so one of theirs on the same
    // method and path is the one answered.
    for (const bool builtin : {false, true}) {
        // try_emplace leaves an existing key alone, so among endpoints of the same kind the first
        // in list order is answered.
        for (const auto& answer : answers_)
            if (answer->builtin == builtin) entries_.try_emplace(answer->key, &answer->response);
    }
}

const CompiledResponse* MatchTable::find(std::string_view method, std::string_view path) const {
    // Kept per thread so that its memory is reused from one request to the next. The returned
    // pointer is valid only while the table lives.
    thread_local std::string key;
    key.assign(method).append(" ").append(path);
    const auto found = entries_.find(std::string_view{key});
    return found == entries_.end() ? nullptr : found->second;
}

// Generations start at 1 and a thread's empty copy has 0, so the first read in each thread loads
// the tables.
MockDirectory::MockDirectory() : tables_(std::make_shared<const Tables>()), generation_(next_generation++) {}

// Called with writers_ held. The tables must be stored before the generation: in the other order a
// reader could keep the old tables under the new number and not notice until the next publication.
void MockDirectory::store(std::shared_ptr<const Tables> next) {
    tables_.store(std::move(next));
    generation_.store(next_generation++, std::memory_order_release);
}

std::shared_ptr<const MockDirectory::Tables> MockDirectory::current() const {
    struct Copy {
        std::uint64_t generation = 0;
        std::shared_ptr<const Tables> tables;
    };
    // One copy per thread, shared by all directories, which their distinct generations tell apart.
    // While nothing is published, a lookup reads one number instead of loading the shared pointer.
    // An idle thread keeps old tables alive until its next call.
    thread_local Copy copy;
    const auto generation = generation_.load(std::memory_order_acquire);
    if (copy.generation != generation) {
        // A publication between these two loads is seen now or at the next hit.
        copy.tables = tables_.load();
        copy.generation = generation;
    }
    return copy.tables;
}

// The table is compiled before the other overload takes the lock, so other writers do not wait for
// it.
void MockDirectory::publish(const std::string& guid, std::int64_t version, const json::array& items) {
    publish(guid, version, std::make_shared<const MatchTable>(items));
}

void MockDirectory::publish(const std::string& guid, std::int64_t version, std::shared_ptr<const MatchTable> table) {
    // Held from the load to the store, so that two writers cannot copy the same map and lose one
    // of the changes.
    const std::lock_guard lock(writers_);
    const auto tables = tables_.load();
    // Publications may come out of order: with version 5 published, a late 4 or a second 5 is
    // ignored.
    if (const auto known = tables->find(guid); known != tables->end() && known->second.version >= version) return;
    auto next = std::make_shared<Tables>(*tables);
    (*next)[guid] = Published{std::move(table), version};
    store(std::move(next));
}

// The version goes with the entry, so the next publication for this guid is accepted whatever its
// version.
void MockDirectory::remove(const std::string& guid) {
    const std::lock_guard lock(writers_);
    auto next = std::make_shared<Tables>(*tables_.load());
    next->erase(guid);
    store(std::move(next));
}

// The caller shares ownership of the table, so it stays usable after a newer one is published or
// the guid is removed.
std::shared_ptr<const MatchTable> MockDirectory::find(std::string_view guid) const {
    const auto tables = current();
    const auto found = tables->find(guid);
    return found == tables->end() ? nullptr : found->second.table;
}

std::unordered_map<std::string, std::int64_t> MockDirectory::versions() const {
    std::unordered_map<std::string, std::int64_t> versions;
    // Held for the loop: a range over the dereferenced temporary would outlive it, and a
    // publication meanwhile would free the tables being read.
    const auto tables = tables_.load();
    for (const auto& [guid, published] : *tables) versions.emplace(guid, published.version);
    return versions;
}

// Trailing slashes are dropped first, so public_url gives the same result with or without them.
std::string mock_url(std::string_view public_url, std::string_view guid) {
    while (!public_url.empty() && public_url.back() == '/') public_url.remove_suffix(1);
    std::string url{public_url};
    url.append(mock_prefix).append(guid);
    return url;
}

// Nothing means the request is not under the mock prefix; every other case gets an answer.
// Preflights come before the lookups, and an unknown mock server and an unknown endpoint give 404
// with different messages. table must stay in scope while configured, which points into it, is
// used.
std::optional<http::Response> answer_mock(const MockDirectory& directory, const http::Request& request) {
    const auto target = mock_target(request);
    if (!target) return std::nullopt;
    if (is_preflight(request)) return preflight(request);
    const auto table = directory.find(target->guid);
    if (!table) return json_error(http::Status::not_found, "Unknown mock server", request);
    const auto method = request.method_string();
    const auto* configured = table->find(method, target->path);
    if (!configured)
        return json_error(http::Status::not_found,
                          "No mock endpoint for " + key_of(method, "/" + std::string{target->raw_path}), request);
    return configured_answer(*configured, request.version(), request.keep_alive());
}

// Nothing here does not mean there is no answer: preflights, errors, HEAD, other versions and
// closing connections are all left to answer_mock.
std::optional<http::PreparedAnswer> prepared_mock_answer(const MockDirectory& directory, const http::Request& request) {
    // A HEAD answer would need its body left out; it takes the general way.
    if (request.version() != 11 || !request.keep_alive() || request.method() == http::Verb::head) return std::nullopt;
    const auto target = mock_target(request);
    if (!target || is_preflight(request)) return std::nullopt;
    auto table = directory.find(target->guid);
    if (!table) return std::nullopt;
    const auto* configured = table->find(request.method_string(), target->path);
    if (!configured) return std::nullopt;
    // The table travels with the answer because configured belongs to it, and a publication may
    // drop the directory's own reference before the answer is sent.
    return http::PreparedAnswer{configured->status, configured->head, configured->body, std::move(table)};
}

}  // namespace corvane::mock
