/*
 * Checks the mock responder and its helpers inside one process, with no server or database. Tests
 * publish a list of endpoints in a MockDirectory under a guid and a version, then hand requests to
 * answer_mock, which picks an endpoint by method and decoded path and returns a response, or
 * nothing for a path outside /m/. Prepared answers and prepared lists are held against those same
 * responses. Versions matter when publishing: a lower one does not replace a higher one. The last
 * tests cover the header and path rules and the checks that turn fields into an endpoint.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <sstream>
#include <thread>

#include "mock/model.hpp"
#include "mock/policy.hpp"
#include "mock/prepared.hpp"
#include "mock/responder.hpp"

namespace corvane::mock {
namespace {

namespace json = boost::json;
namespace beast_http = http::beast_http;

http::Request request_to(http::Verb verb, std::string target,
                         std::vector<std::pair<std::string, std::string>> headers = {}) {
    // 11 is HTTP/1.1 in Beast's notation. Such a connection stays open unless a header says
    // otherwise, which the test of prepared answers relies on.
    http::Request request{verb, target, 11};
    for (const auto& [name, value] : headers) request.set(name, value);
    return request;
}

// The list shared by several tests, with a rule behind each entry. The Content-Type header of e1
// must lose to its content_type. e2 has a lower-case method, a leading slash and a query. e3 is
// disabled, e4 repeats the method and path of e1 and so stays shadowed, e5 lives on defaults, and
// e8 is stored percent-encoded.
json::array items() {
    return json::parse(R"([
        {"guid": "e1", "method": "GET", "endpoint": "users/1", "status_code": 203,
         "headers": {"X-Custom": "yes", "Content-Type": "text/ignored"}, "content_type": "application/vnd.test+json",
         "body": {"id": 1, "name": "Ada", "tags": ["a", "b"], "ratio": 0.5}},
        {"guid": "e2", "method": "post", "endpoint": "/echo?x=1", "status_code": 201, "content_type": "text/plain",
         "body": "exact  text\nwith ünïcode"},
        {"guid": "e3", "method": "GET", "endpoint": "off", "enabled": false, "body": 1},
        {"guid": "e4", "method": "GET", "endpoint": "users/1", "body": "shadowed"},
        {"guid": "e5", "endpoint": "empty"},
        {"guid": "e6", "method": "GET", "endpoint": "teapot", "status_code": 418, "body": null},
        {"guid": "e7", "method": "GET", "endpoint": "users/ada lovelace", "body": "ada"},
        {"guid": "e8", "method": "GET", "endpoint": "caf%C3%A9/a%2fb", "body": "cafe"}
    ])")
        .as_array();
}

TEST(MockResponder, AnswersConfiguredEndpointsExactly) {
    MockDirectory directory;
    directory.publish("g1", 0, items());
    struct Case {
        http::Verb verb;
        const char* target;
        unsigned status;
        const char* content_type;
        const char* body;
    };
    // An absent body (e5) and a null one (e6) both go out empty. 0.5 comes back as 5E-1, which is
    // how Boost.JSON writes a double: the value is kept, not its spelling.
    const Case cases[] = {
        {http::Verb::get, "/m/g1/users/1", 203, "application/vnd.test+json",
         R"({"id":1,"name":"Ada","tags":["a","b"],"ratio":5E-1})"},
        {http::Verb::get, "/m/g1/users/1?page=2", 203, "application/vnd.test+json",
         R"({"id":1,"name":"Ada","tags":["a","b"],"ratio":5E-1})"},
        {http::Verb::post, "/m/g1/echo", 201, "text/plain", "exact  text\nwith ünïcode"},
        {http::Verb::get, "/m/g1/empty", 200, "application/json", ""},
        {http::Verb::get, "/m/g1/teapot", 418, "application/json", ""},
        // Paths compare percent-decoded (an escaped "/" stays one), after any run of "/".
        {http::Verb::get, "/m/g1/users/ada%20lovelace", 200, "application/json", "ada"},
        {http::Verb::get, "/m/g1//users/ada lovelace", 200, "application/json", "ada"},
        {http::Verb::get, "/m/g1/caf\xC3\xA9/a%2Fb", 200, "application/json", "cafe"},
        {http::Verb::get, "/m/g1/caf%c3%a9/a%2fb", 200, "application/json", "cafe"},
    };
    for (const auto& test : cases) {
        const auto response = answer_mock(directory, request_to(test.verb, test.target));
        ASSERT_TRUE(response) << test.target;
        EXPECT_EQ(response->result_int(), test.status) << test.target;
        EXPECT_EQ((*response)[beast_http::field::content_type], test.content_type) << test.target;
        EXPECT_EQ(response->body(), test.body) << test.target;
        EXPECT_EQ((*response)[beast_http::field::access_control_allow_origin], "*");
    }
    const auto custom = answer_mock(directory, request_to(http::Verb::get, "/m/g1/users/1"));
    EXPECT_EQ((*custom)["X-Custom"], "yes");
}

// The bytes written for a kept-alive HTTP/1.1 hit are those of the answer built for it; every
// other request (another version, a closing connection, HEAD, a preflight, no endpoint) is
// left to the general way.
TEST(MockResponder, PreparedAnswersAreTheBytesOfTheBuiltAnswer) {
    MockDirectory directory;
    directory.publish("g1", 0, items());
    // One target for each kind of hit: a JSON body, no body, a null body, and a path that has to
    // be decoded before it matches.
    for (const auto* target : {"/m/g1/users/1", "/m/g1/empty", "/m/g1/teapot", "/m/g1/users/ada%20lovelace"}) {
        const auto request = request_to(http::Verb::get, target);
        const auto prepared = prepared_mock_answer(directory, request);
        ASSERT_TRUE(prepared) << target;
        std::ostringstream built;
        // Beast writes the whole message to the stream, head and body, so the two prepared parts
        // joined together must equal it byte for byte.
        built << *answer_mock(directory, request);
        EXPECT_EQ(std::string(prepared->head) + std::string(prepared->body), built.str()) << target;
        EXPECT_EQ(prepared->status, answer_mock(directory, request)->result_int()) << target;
    }
    auto closing = request_to(http::Verb::get, "/m/g1/users/1", {{"Connection", "close"}});
    auto old = request_to(http::Verb::get, "/m/g1/users/1");
    // 10 is HTTP/1.0, where a connection closes by default and the status line differs, so bytes
    // prepared for a kept-alive HTTP/1.1 answer would not fit.
    old.version(10);
    const http::Request others[] = {
        closing,
        old,
        request_to(http::Verb::head, "/m/g1/users/1"),
        request_to(http::Verb::options, "/m/g1/echo", {{"Access-Control-Request-Method", "POST"}}),
        request_to(http::Verb::get, "/m/g1/nothing"),
        request_to(http::Verb::get, "/m/g2/users/1"),
        request_to(http::Verb::get, "/v7/health"),
    };
    for (const auto& request : others) EXPECT_FALSE(prepared_mock_answer(directory, request)) << request.target();
}

TEST(MockResponder, DisabledUnknownAndWrongMethodAre404WithJson) {
    MockDirectory directory;
    directory.publish("g1", 0, items());
    // The cases are a disabled endpoint, an unknown path, an unpublished guid and a guid with no
    // path after it. The last asks for a/b with a real slash where e8 holds an escaped one, and
    // the two must not match.
    for (const auto* target : {"/m/g1/off", "/m/g1/nothing", "/m/g2/users/1", "/m/g1", "/m/g1/caf%C3%A9/a/b"}) {
        const auto response = answer_mock(directory, request_to(http::Verb::get, target));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->result_int(), 404) << target;
        EXPECT_TRUE(json::parse(response->body()).at("error").is_string());
    }
    // A known path with another method is a 404 as well, not a 405.
    EXPECT_EQ(answer_mock(directory, request_to(http::Verb::delete_, "/m/g1/users/1"))->result_int(), 404);
    // An empty result differs from a 404: it says the path is not a mock path at all. "/mock"
    // shows that the prefix is "/m/" with its slash and not just "/m".
    EXPECT_FALSE(answer_mock(directory, request_to(http::Verb::get, "/v7/health")));
    EXPECT_FALSE(answer_mock(directory, request_to(http::Verb::get, "/mock")));
}

TEST(MockResponder, AnswersCorsPreflight) {
    MockDirectory directory;
    directory.publish("g1", 0, items());
    const auto response = answer_mock(directory, request_to(http::Verb::options, "/m/g1/echo",
                                                            {{"Origin", "http://elsewhere.test"},
                                                             {"Access-Control-Request-Method", "POST"},
                                                             {"Access-Control-Request-Headers", "content-type, x-a"}}));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->result_int(), 204);
    EXPECT_EQ((*response)[beast_http::field::access_control_allow_origin], "*");
    // The preflight is answered for the method named in Access-Control-Request-Method and not for
    // OPTIONS itself, which e2 does not answer to.
    EXPECT_EQ((*response)[beast_http::field::access_control_allow_methods], "POST");
    EXPECT_EQ((*response)[beast_http::field::access_control_allow_headers], "content-type, x-a");
}

TEST(MockResponder, RepublishingSwapsTheTableWhileReadersRun) {
    MockDirectory directory;
    directory.publish("g1", 0, json::parse(R"([{"endpoint": "v", "body": "one"}])").as_array());
    // Both are shared between the two threads, so they are atomic. The reader only counts what
    // goes wrong, and the count is checked after the join.
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop) {
            const auto response = answer_mock(directory, request_to(http::Verb::get, "/m/g1/v"));
            // "one" is published before the reader starts, so there is no moment without an
            // endpoint: a 404 body or a half-swapped table would be counted here.
            if (response->body() != "one" && response->body() != "two") ++bad;
            // The refresh reads every published version while edits publish.
            if (directory.versions().at("g1") < 0) ++bad;
        }
    });
    // Odd versions say "one" and even ones "two", so version 200 leaves "two" behind, which the
    // checks after the loop expect.
    for (int i = 1; i <= 200; ++i)
        directory.publish(
            "g1", i,
            json::parse(i % 2 ? R"([{"endpoint": "v", "body": "one"}])" : R"([{"endpoint": "v", "body": "two"}])")
                .as_array());
    // The flag has to be set before the join, since the reader's loop has no other way to end.
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0);
    // A writer that finishes late with an older version does not bring its endpoints back.
    directory.publish("g1", 7, json::parse(R"([{"endpoint": "v", "body": "stale"}])").as_array());
    // Version 7 came after version 200 and is ignored, so both the body and the recorded version
    // stay those of 200.
    EXPECT_EQ(answer_mock(directory, request_to(http::Verb::get, "/m/g1/v"))->body(), "two");
    EXPECT_EQ(directory.versions().at("g1"), 200);
    directory.remove("g1");
    EXPECT_EQ(answer_mock(directory, request_to(http::Verb::get, "/m/g1/v"))->result_int(), 404);
}

// Preparing a mock server's endpoints again after one change compiles that endpoint alone: the
// others keep their prepared answers, and the new table answers the change.
TEST(MockPrepared, APreparedAgainListSharesTheUnchangedEndpoints) {
    // Gives each endpoint its position in the list, read from the size before it is appended: 0,
    // 1, 2 and so on.
    const auto placed = [](const json::array& list) {
        std::vector<std::pair<std::int64_t, json::value>> out;
        for (const auto& item : list) out.emplace_back(static_cast<std::int64_t>(out.size()), item);
        return out;
    };
    const auto base = "http://mocks.test/m/g1";
    // There is no earlier list to take prepared endpoints from, so nullptr is passed and each one
    // is compiled.
    const auto first = prepare_list(1, placed(items()), base, nullptr);
    auto changed = items();
    changed[1].as_object()["body"] = "changed";
    // Passing the first list lets the second take over the endpoints that did not change. Only the
    // body at index 1, which is e2, differs between them.
    const auto second = prepare_list(2, placed(changed), base, first.get());
    ASSERT_EQ(second->endpoints().size(), changed.size());
    // True is expected at each index but 1. A list that compiled everything again, or one that
    // missed the change, would fail at some index.
    for (std::size_t i = 0; i < changed.size(); ++i)
        EXPECT_EQ(first->endpoints()[i] == second->endpoints()[i], i != 1) << i;

    MockDirectory directory;
    // Publishes the table that was already prepared, in place of a JSON list, so the answers below
    // come from the shared endpoints as well as the changed one.
    directory.publish("g1", second->version(), second->table());
    EXPECT_EQ(answer_mock(directory, request_to(http::Verb::post, "/m/g1/echo"))->body(), "changed");
    EXPECT_EQ(answer_mock(directory, request_to(http::Verb::get, "/m/g1/users/1"))->result_int(), 203);
    // The stored text holds the endpoints as they were given, without defaults; those are filled
    // in just for the text that is sent.
    EXPECT_EQ(json::parse(second->stored_text()), changed);
    // What "/get_mock" sends: defaults filled and each endpoint's URL.
    const auto sent = json::parse(second->sent_text()).as_array();
    // Index 4 is e5, which names nothing but its path, so its method and status can only be
    // defaults.
    EXPECT_EQ(sent.at(4).at("method"), "GET");
    EXPECT_EQ(sent.at(4).at("status_code"), 200);
    EXPECT_EQ(sent.at(4).at("url"), "http://mocks.test/m/g1/empty");
    // e2 is stored as "/echo?x=1": its URL loses the query, and the leading slash is not doubled.
    EXPECT_EQ(sent.at(1).at("url"), "http://mocks.test/m/g1/echo");
}

TEST(MockResponder, EveryAnswerIsSandboxedAndCarriesNoHeaderAMockMustNotSet) {
    MockDirectory directory;
    // Rows stored before the checks: the responder leaves out what a save now refuses.
    directory.publish("g1", 0,
                      json::parse(R"([
        {"endpoint": "page", "content_type": "text/html", "body": "<script>alert(1)</script>",
         "headers": {"Set-Cookie": "a=1; Path=/", "service-worker-allowed": "/", "Clear-Site-Data": "*",
                     "Content-Security-Policy": "default-src *", "Access-Control-Allow-Origin": "http://evil.test",
                     "X-Split": "a\r\nInjected: yes", "Connection": "close", "X-Kept": "kept"}},
        {"endpoint": "switch", "status_code": 101},
        {"endpoint": "huge", "status_code": 1e300}
    ])")
                          .as_array());
    const auto page = answer_mock(directory, request_to(http::Verb::get, "/m/g1/page"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->result_int(), 200);
    EXPECT_EQ((*page)["X-Kept"], "kept");
    // Each refused header is left out by itself. The rest of the answer still goes out, with its
    // status 200 and X-Kept.
    for (const auto* refused : {"Set-Cookie", "Service-Worker-Allowed", "Clear-Site-Data", "X-Split", "Connection"})
        EXPECT_EQ(page->count(refused), 0U) << refused;
    // The stored value named another origin; the responder's own "*" takes its place.
    EXPECT_EQ((*page)[beast_http::field::access_control_allow_origin], "*");
    // The list covers a configured page, an unknown path, an unknown guid and the two bad
    // statuses, so the error answers are held to the same headers as the normal one.
    for (const auto* target : {"/m/g1/page", "/m/g1/nothing", "/m/unknown/x", "/m/g1/switch", "/m/g1/huge"}) {
        const auto response = answer_mock(directory, request_to(http::Verb::get, target));
        ASSERT_TRUE(response) << target;
        EXPECT_EQ((*response)["Content-Security-Policy"], "sandbox") << target;
        EXPECT_EQ((*response)["X-Content-Type-Options"], "nosniff") << target;
    }
    // Statuses stored before they were checked are never sent as they are.
    EXPECT_EQ(answer_mock(directory, request_to(http::Verb::get, "/m/g1/switch"))->result_int(), 500);
    EXPECT_EQ(answer_mock(directory, request_to(http::Verb::get, "/m/g1/huge"))->result_int(), 500);
    const auto preflight = answer_mock(
        directory, request_to(http::Verb::options, "/m/g1/page", {{"Access-Control-Request-Method", "GET"}}));
    EXPECT_EQ((*preflight)["Content-Security-Policy"], "sandbox");
}

TEST(MockResponder, NoContentAndNotModifiedGoOutWithoutABody) {
    MockDirectory directory;
    directory.publish("g1", 0,
                      json::parse(R"([
        {"endpoint": "gone", "status_code": 204, "body": {"ignored": true}},
        {"endpoint": "same", "status_code": 304, "body": "ignored"}
    ])")
                          .as_array());
    for (const auto* target : {"/m/g1/gone", "/m/g1/same"}) {
        const auto response = answer_mock(directory, request_to(http::Verb::get, target));
        ASSERT_TRUE(response) << target;
        EXPECT_EQ(response->result_int(), std::string_view{target}.ends_with("gone") ? 204U : 304U);
        EXPECT_TRUE(response->body().empty()) << target;
        // HTTP forbids both headers in a 204, and in a 304 a Content-Length would speak of the
        // full content, so a length of 0 would be misleading.
        EXPECT_EQ(response->count(beast_http::field::content_length), 0U) << target;
        EXPECT_EQ(response->count(beast_http::field::transfer_encoding), 0U) << target;
    }
}

TEST(MockPolicy, RefusesHeadersThatActOnTheOriginOrTheConnection) {
    for (const auto* name :
         {"Set-Cookie", "set-cookie2", "SERVICE-WORKER-ALLOWED", "Clear-Site-Data", "Content-Security-Policy",
          "Content-Security-Policy-Report-Only", "Access-Control-Allow-Origin", "access-control-allow-credentials",
          "X-Frame-Options", "Connection", "Upgrade", "Transfer-Encoding", "Content-Length", "Keep-Alive",
          "Proxy-Authenticate", "Strict-Transport-Security", "Alt-Svc", "X-Content-Type-Options"}) {
        // The value "x" is harmless, so a refusal here can only be about the name. The message
        // must repeat that name in the case it was given.
        const auto refusal = header_refusal(name, "x");
        ASSERT_TRUE(refusal) << name;
        EXPECT_NE(refusal->find(name), std::string::npos) << *refusal;
    }
    for (const auto* name : {"Cache-Control", "X-Request-Id", "Location", "ETag", "Content-Disposition"})
        EXPECT_FALSE(header_refusal(name, "x")) << name;
    EXPECT_TRUE(header_refusal("X-A", "1\r\nB: 2"));
    // The length is given because the text holds a NUL, at which a view made from the literal
    // alone would end, leaving just "a".
    EXPECT_TRUE(header_refusal("X-A", std::string_view{"a\0b", 3}));
    EXPECT_TRUE(header_refusal("bad name", "x"));

    EXPECT_EQ(decoded_path("users/ada%20lovelace"), "users/ada lovelace");
    // An escaped slash stays escaped so that it is not taken for a separator, and its digits
    // become upper case so that %2f and %2F compare equal.
    EXPECT_EQ(decoded_path("a%2fb%2Fc"), "a%2Fb%2Fc");
    // A percent sign that is not followed by two hex digits is kept as it stands, also at the very
    // end of the path.
    EXPECT_EQ(decoded_path("100%/%zz/%4"), "100%/%zz/%4");
    // The values on both sides of each limit are tried: 199 and 200, 599 and 600.
    for (const std::int64_t status : {100, 101, 103, 199, 600, 999}) EXPECT_FALSE(is_mock_status(status)) << status;
    for (const std::int64_t status : {200, 204, 304, 418, 599}) EXPECT_TRUE(is_mock_status(status)) << status;
}

TEST(MockModel, DefaultsAndFieldChecks) {
    const auto filled = with_defaults(json::object{{"endpoint", "users/1"}});
    EXPECT_EQ(filled.at("method").as_string(), "GET");
    EXPECT_EQ(filled.at("status_code").as_int64(), 200);
    EXPECT_TRUE(filled.at("headers").as_object().empty());
    EXPECT_EQ(filled.at("content_type").as_string(), "application/json");
    EXPECT_TRUE(filled.at("enabled").as_bool());
    EXPECT_FALSE(filled.at("readonly").as_bool());
    EXPECT_FALSE(filled.contains("body"));

    struct Case {
        const char* fields;
        const char* error;
    };
    // A status is judged by its value and not by how it is written: 599.0 passes while 200.5 and
    // the string "200" do not. The endpoint is checked in its decoded form, so "a%0Ab" is refused
    // just like a raw line break. The last row alone is valid and has an empty error.
    const Case cases[] = {
        {R"({"endpoint": "  "})", "endpoint is required"},
        {R"({"endpoint": "a", "status_code": 1000})", "status_code must be a whole number from 200 to 599"},
        {R"({"endpoint": "a", "status_code": "200"})", "status_code must be a whole number from 200 to 599"},
        {R"({"endpoint": "a", "status_code": 101})", "status_code must be a whole number from 200 to 599"},
        {R"({"endpoint": "a", "status_code": 1e300})", "status_code must be a whole number from 200 to 599"},
        {R"({"endpoint": "a", "status_code": 200.5})", "status_code must be a whole number from 200 to 599"},
        {R"({"endpoint": "a", "headers": {"X-A": "1\r\nInjected: yes"}})",
         "invalid header: the header \"X-A\" must not contain CR, LF or NUL"},
        {R"({"endpoint": "a", "headers": {"bad name": "1"}})",
         "invalid header: the header name \"bad name\" is not a valid header name"},
        {R"({"endpoint": "a", "headers": {"set-COOKIE": "a=1"}})",
         "invalid header: the header \"set-COOKIE\" cannot be set by a mock"},
        {R"({"endpoint": "a\r\nb"})", "endpoint must not contain CR, LF or NUL"},
        {R"({"endpoint": "a%0Ab"})", "endpoint must not contain CR, LF or NUL"},
        {R"({"endpoint": "a", "method": "GE T"})", "method must be an HTTP method"},
        {R"({"endpoint": "a", "headers": []})", "headers must be an object"},
        {R"({"endpoint": "a", "name": " N ", "method": "head", "status_code": 599.0, "headers": {"X-N": 5}, "body": [1]})",
         ""},
    };
    for (const auto& test : cases) {
        const auto endpoint = endpoint_from_fields(json::parse(test.fields).as_object());
        // refusal() is asked for only when there is no endpoint, so a valid row compares as an
        // empty string.
        EXPECT_EQ(endpoint ? std::string{} : std::string{endpoint.refusal().what()}, test.error) << test.fields;
        if (endpoint) {
            // Reached by the valid row alone, and it shows what the check cleans up: "head"
            // becomes "HEAD", " N " is trimmed to "N", the header number 5 becomes the text "5",
            // and the content type is filled in.
            EXPECT_EQ(endpoint.value().at("method").as_string(), "HEAD");
            EXPECT_EQ(endpoint.value().at("name").as_string(), "N");
            EXPECT_EQ(endpoint.value().at("headers").at("X-N").as_string(), "5");
            EXPECT_EQ(endpoint.value().at("content_type").as_string(), "application/json");
        }
    }
}

TEST(MockModel, BuiltinExamplesAreReadOnlyAndAnswered) {
    const auto examples = builtin_examples();
    ASSERT_FALSE(examples.empty());
    for (const auto& example : examples) {
        EXPECT_FALSE(example.as_object().contains("guid"));
        EXPECT_TRUE(example.at("readonly").as_bool());
    }
    MockDirectory directory;
    directory.publish("g", 0, examples);
    EXPECT_EQ(answer_mock(directory, request_to(http::Verb::get, "/m/g/users/1"))->result_int(), 200);

    // An endpoint of the user's on the same method and path wins over the example.
    auto mine = examples;
    mine.push_back(json::object{{"guid", "u1"}, {"endpoint", "users/1"}, {"body", "mine"}});
    directory.publish("g", 1, mine);
    // The user's endpoint stands after the example in the list and still wins. Being stored first
    // decides only between two of the user's own; version 1 is needed for this list to replace
    // version 0.
    EXPECT_EQ(answer_mock(directory, request_to(http::Verb::get, "/m/g/users/1"))->body(), "mine");
    // The slash at the end of the base is not doubled before "/m/".
    EXPECT_EQ(mock_url("http://host:8080/", "g"), "http://host:8080/m/g");
}

}  // namespace
}  // namespace corvane::mock
