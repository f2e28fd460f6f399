/*
 * Checks which callers the server lets in, judged by access token, application id and browser
 * origin, and that one account's calls stay within its own workspace. The token tests share a
 * table of endpoints: expect_all_refused sends each entry with a given Authorization value and
 * expects 401. Expiry is tested under its own fixture, since it needs a server whose tokens live
 * for seconds only.
 */
#include <boost/json.hpp>
#include <chrono>
#include <string>
#include <thread>

#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;
using boost::beast::http::verb;

// One row of the table of calls that need a signed-in caller.
struct Endpoint {
    verb method;
    std::string path;
    // Null stands for a request without a body, as the GET rows use it.
    json::value body;
};

// Every endpoint that needs a signed-in caller, with a body it would otherwise accept.
std::vector<Endpoint> signed_in_endpoints() {
    // The refusal tests cover an endpoint only once it is listed here. The bodies are well formed
    // so that a 401 can be put down to the token.
    return {
        {verb::get, "/get_user_set", nullptr},
        {verb::get, "/profile", nullptr},
        {verb::post, "/save_user_set", {{"payload", {{"workspace", json::object{}}, {"dashboard", json::object{}}}}}},
        {verb::post, "/commit_user_set", {{"changes", json::array{}}}},
        {verb::post, "/prv_ack", json::object{}},
        {verb::post, "/signout", json::object{}},
    };
}

// Turns a null body into no body at all; passed on as it is, it would be the JSON text `null`.
ApiAnswer call_endpoint(unsigned short port, const Endpoint& endpoint, const std::string& authorization) {
    return call(port, endpoint.method, endpoint.path,
                endpoint.body.is_null() ? std::nullopt : std::optional<json::value>(endpoint.body),
                {.authorization = authorization});
}

// Uses EXPECT throughout, so one endpoint that lets the caller in does not hide the others; the
// label tells which kind of token was tried.
void expect_all_refused(unsigned short port, const std::string& authorization, const std::string& label) {
    for (const auto& endpoint : signed_in_endpoints()) {
        const auto answer = call_endpoint(port, endpoint, authorization);
        EXPECT_EQ(answer.status, 401) << label << " " << endpoint.path;
        EXPECT_EQ(answer.envelope.at("http_code").as_int64(), 401);
        EXPECT_NE(answer.envelope.at("code").as_int64(), 0);
    }
}

class Authorization : public ServerTest {};

// Tries everything that is not a live access token, from no header at all to a token that worked
// until its sign-out.
TEST_P(Authorization, MissingMalformedAndRevokedTokensAreRefused) {
    const auto account = sign_up(port(), *sink, "auth@example.test");
    expect_all_refused(port(), "", "no token");
    expect_all_refused(port(), "Bearer", "scheme only");
    expect_all_refused(port(), "Bearer not-a-token", "malformed");
    // Sent without the scheme, a form the server accepts for real tokens, and 64 characters long
    // like a login cookie token, so being unknown is what is left to refuse.
    expect_all_refused(port(), std::string(64, 'f'), "unknown");
    // The login cookie token is not an access token.
    expect_all_refused(port(), "Bearer " + account.login_cookie_token, "cookie token");

    // Comes after the cookie token was tried above: signing out ends that token too, and a refusal
    // afterwards would say nothing about its kind.
    EXPECT_EQ(post(port(), "/signout", json::object{}, "Bearer " + account.access_token).status, 200);
    expect_all_refused(port(), "Bearer " + account.access_token, "revoked");
    // The exchange in turn refuses an unknown token, no token, and an access token, here one
    // already signed out.
    EXPECT_EQ(post(port(), "/login_by_cookie_token", json::object{}, "bogus").status, 401);
    EXPECT_EQ(post(port(), "/login_by_cookie_token", json::object{}).status, 401);
    EXPECT_EQ(post(port(), "/login_by_cookie_token", json::object{}, account.access_token).status, 401);
}

TEST_P(Authorization, ApplicationIdIsRequiredExceptForHealth) {
    // No such account exists, yet the answer is 403 and not 401: the application id is checked
    // before the credentials.
    const auto missing = call(port(), verb::post, "/signin", json::value{{"login_name", "a"}, {"password", "b"}},
                              {.authorization = {}, .application_id = false});
    EXPECT_EQ(missing.status, 403);
    EXPECT_NE(missing.envelope.at("code").as_int64(), 0);
    // An unknown id is refused like an absent one. No token is sent either, so 403 again shows
    // which check comes first.
    const auto unknown = send_request(port(), verb::get, "/v7/get_user_set", "",
                                      {{"Application-Id", "ZRWKTM2P-EXAC-7LUQ-BNSV-GOPAXC8RJTMD"}});
    EXPECT_EQ(unknown.result_int(), 403);
    EXPECT_EQ(send_request(port(), verb::get, "/v7/health").result_int(), 200);
}

// The calls name no workspace: the server takes it from the caller's account. B can therefore send
// A's collection id, but it is looked up in B's own workspace.
TEST_P(Authorization, OneAccountNeverReadsOrWritesAnothersWorkspace) {
    const auto a = sign_up(port(), *sink, "a@example.test");
    const auto b = sign_up(port(), *sink, "b@example.test");
    const json::value secret = {
        {"collections", {{{"id", "ca"}, {"name", "A's"}, {"folders", json::array{}}, {"requests", json::array{}}}}}};
    ASSERT_EQ(post(port(), "/save_user_set", {{"payload", {{"workspace", secret}}}}, "Bearer " + a.access_token).status,
              200);
    const auto b_view = get(port(), "/get_user_set", "Bearer " + b.access_token).data().at("workspace");
    EXPECT_EQ(b_view.at("collections"), json::array{});
    EXPECT_NE(b_view.at("id"),
              get(port(), "/get_user_set", "Bearer " + a.access_token).data().at("workspace").at("id"));

    // The commit is answered as usual and the change fails inside it, because B's workspace has no
    // collection "ca".
    ASSERT_EQ(post(port(), "/commit_user_set",
                   {{"changes", {{{"type", "delete_collection"}, {"id", "x"}, {"collection_id", "ca"}}}}},
                   "Bearer " + b.access_token)
                  .data()
                  .at("results")
                  .at(0)
                  .at("success"),
              false);
    // Read again with A's token, since the failed result alone would not show that A's collection
    // is still there.
    const auto a_view = get(port(), "/get_user_set", "Bearer " + a.access_token).data().at("workspace");
    EXPECT_EQ(a_view.at("collections").as_array().size(), 1U);
}

TEST_P(Authorization, CorsAllowsTheConfiguredOriginsOnly) {
    // Sends what a browser asks before a cross-origin POST with these headers.
    const auto preflight = [&](const std::string& origin) {
        return send_request(port(), verb::options, "/v7/save_user_set", "",
                            {{"Origin", origin},
                             {"Access-Control-Request-Method", "POST"},
                             {"Access-Control-Request-Headers", "authorization, application-id, content-type"}});
    };
    // An allowed origin is answered with exactly itself, not with a wildcard.
    for (const auto* origin : {"corvane://app", "http://localhost:5173", "http://127.0.0.1:5173"}) {
        const auto answer = preflight(origin);
        EXPECT_EQ(answer.result_int(), 204) << origin;
        EXPECT_EQ(answer["Access-Control-Allow-Origin"], origin);
        EXPECT_NE(answer["Access-Control-Allow-Headers"].find("Application-Id"), std::string::npos);
        // Credentials stay off: the token travels in the Authorization header, so no browser
        // cookies are needed.
        EXPECT_EQ(answer.count("Access-Control-Allow-Credentials"), 0U);
    }
    // A foreign origin gets 403 and no allow header; without that header the browser does not send
    // the real request.
    const auto foreign = preflight("https://evil.example");
    EXPECT_EQ(foreign.result_int(), 403);
    EXPECT_EQ(foreign.count("Access-Control-Allow-Origin"), 0U);

    // A simple request has no preflight, so the answer itself must carry the header. For a foreign
    // origin its absence is what makes the browser withhold the answer from the page.
    const auto simple = send_request(port(), verb::get, "/v7/health", "", {{"Origin", "corvane://app"}});
    EXPECT_EQ(simple["Access-Control-Allow-Origin"], "corvane://app");
    const auto other = send_request(port(), verb::get, "/v7/health", "", {{"Origin", "https://evil.example"}});
    EXPECT_EQ(other.count("Access-Control-Allow-Origin"), 0U);
}

CORVANE_ON_BOTH_DATABASES(Authorization);

// Long enough for sign-up to exchange its cookie on a busy machine, short enough to wait out.
constexpr int short_lifetime_seconds = 4;

// Gives both token kinds the same short lifetime, so that a single wait outlasts both.
class ShortLivedTokens : public ServerTest {
    [[nodiscard]] std::vector<std::string> server_args() const override {
        const auto lifetime = std::to_string(short_lifetime_seconds);
        return {"--access-token-lifetime", lifetime, "--login-cookie-lifetime", lifetime};
    }
};

// Waits 4 s + 1.1 s = 5.1 s after sign-up, which leaves both tokens over a second past their end
// even where times are held in whole seconds.
TEST_P(ShortLivedTokens, ExpiredTokensAreRefused) {
    const auto account = sign_up(port(), *sink, "expiry@example.test");
    std::this_thread::sleep_for(std::chrono::seconds(short_lifetime_seconds) + std::chrono::milliseconds(1100));
    expect_all_refused(port(), "Bearer " + account.access_token, "expired");
    EXPECT_EQ(post(port(), "/login_by_cookie_token", json::object{}, account.login_cookie_token).status, 401);
}

CORVANE_ON_BOTH_DATABASES(ShortLivedTokens);

}  // namespace
}  // namespace corvane::testing
