/*
 * Sends sign-ins through a loopback OpenID provider and checks what the server makes of the
 * answers. A round trip has three steps that must keep their order: /google_login hands out an
 * authorisation address, the provider turns it into a redirect, and the state and code in that
 * redirect go to /google_callback. The server learns of the provider through its start arguments,
 * so the provider belongs to the fixture. A second fixture swaps in a provider with bad signatures
 * and walks the steps by hand.
 */
#include <boost/json.hpp>

#include "support/fixture.hpp"
#include "support/oidc_peer.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

const std::string web_callback = "http://app.test/auth/google/callback";
const std::string desktop_callback = "http://127.0.0.1:53683";

// Google sign-in against a real OpenID provider on loopback, standing in for Google.
class GoogleSignIn : public ServerTest {
protected:
    // Built together with the fixture, before SetUp runs, so its discovery address exists by the
    // time the server's arguments are put together.
    OidcPeer provider{"google.user@example.test"};

    [[nodiscard]] std::vector<std::string> server_args() const override {
        return {"--google-discovery-url", provider.discovery_url(), "--google-client-id",
                "corvane-test-client",    "--allowed-origin",       "http://app.test"};
    }

    // Returns the answer without checking it, so that refusals can be tested through it too. An
    // empty invite leaves invite_id out of the body instead of sending an empty one.
    ApiAnswer start(const std::string& redirect_uri, bool desktop, const std::string& invite = "") {
        json::object body{{"as_json", true}, {"redirect_uri", redirect_uri}, {"is_desktop", desktop}};
        if (!invite.empty()) body["invite_id"] = invite;
        return post(port(), "/google_login", body);
    }

    // The whole round trip a browser makes: authorisation page, redirect back, callback call
    // (to this server, or to the one listening on finish_port).
    ApiAnswer sign_in(const std::string& redirect_uri, bool desktop, const std::string& invite = "",
                      unsigned short finish_port = 0) {
        const auto started = start(redirect_uri, desktop, invite);
        EXPECT_EQ(started.status, 200) << json::serialize(started.envelope);
        const auto back = provider.authorize(started.text("url"));
        EXPECT_TRUE(back.starts_with(redirect_uri + "?") || back.starts_with(redirect_uri + "/?")) << back;
        // A finish_port of 0 means the server that started the sign-in. The redirect_uri and
        // is_desktop values repeat those given to /google_login, because the callback is refused
        // when the address differs.
        return post(finish_port != 0 ? finish_port : port(), "/google_callback",
                    {{"state", query_parameter(back, "state")},
                     {"code", query_parameter(back, "code")},
                     {"redirect_uri", redirect_uri},
                     {"is_desktop", desktop}});
    }
};

TEST_P(GoogleSignIn, WebAndDesktopRedirectsSignInOneAccount) {
    const auto first = sign_in(web_callback, false);
    ASSERT_EQ(first.status, 200) << json::serialize(first.envelope);
    EXPECT_TRUE(first.data().at("is_new_user").as_bool());
    const auto cookie = first.text("login_cookie_token");
    // The callback gives no access token, only a login cookie token. That one is sent as it is,
    // without "Bearer ", and exchanged for the token the later calls use.
    const auto exchanged = post(port(), "/login_by_cookie_token", json::object{}, cookie);
    ASSERT_EQ(exchanged.status, 200);
    const auto workspace = get(port(), "/get_user_set", "Bearer " + exchanged.text("token"));
    EXPECT_EQ(workspace.data().at("workspace").at("user").at("email").as_string(), "google.user@example.test");

    // The provider reports the same address as before, so coming in by the desktop redirect must
    // find the first account and not make a second.
    const auto again = sign_in(desktop_callback, true);
    ASSERT_EQ(again.status, 200) << json::serialize(again.envelope);
    EXPECT_FALSE(again.data().at("is_new_user").as_bool());
}

TEST_P(GoogleSignIn, ASignInStartedOnOneServerFinishesOnAnother) {
    auto args = server_args();
    args.insert(args.end(), {"--smtp-url", sink->url()});
    // The second server shares the storage and the provider but not the memory of the first, so
    // the callback works here only if the state can be recognised without the process that issued
    // it. The mail address is added by hand because server_args does not include it.
    const ServerProcess other(*storage, args);
    const auto finished = sign_in(desktop_callback, true, "", other.port());
    ASSERT_EQ(finished.status, 200) << json::serialize(finished.envelope);
    EXPECT_TRUE(finished.data().at("is_new_user").as_bool());
}

TEST_P(GoogleSignIn, RefusesForgedReplayedAndForeignRedirects) {
    EXPECT_EQ(start("https://evil.test/auth/google/callback", false).status, 400);
    EXPECT_EQ(start(web_callback, true).status, 400);  // a web address is no desktop loopback
    // Being on loopback is not enough: port 9999 is refused, while the same host with port 53683
    // is accepted in the other tests.
    EXPECT_EQ(start("http://127.0.0.1:9999", true).status, 400);

    const auto started = start(web_callback, false);
    const auto back = provider.authorize(started.text("url"));
    const json::object callback{{"state", query_parameter(back, "state")},
                                {"code", query_parameter(back, "code")},
                                {"redirect_uri", web_callback},
                                {"is_desktop", false}};
    // The unknown state goes first because it leaves the real one untouched. The mismatched
    // redirect then uses the real state up, which is why the fully correct callback after it must
    // fail as well.
    auto forged = callback;
    forged["state"] = "forged-state";
    EXPECT_EQ(post(port(), "/google_callback", forged).status, 400);
    auto other_redirect = callback;
    other_redirect["redirect_uri"] = desktop_callback;
    EXPECT_EQ(post(port(), "/google_callback", other_redirect).status, 400);  // and the state is now spent
    EXPECT_EQ(post(port(), "/google_callback", callback).status, 400);

    // The first state is gone, so the replay check needs a new round trip. Its first post must
    // succeed, or the second refusal would say nothing about replay.
    const auto fresh = start(web_callback, false);
    const auto fresh_back = provider.authorize(fresh.text("url"));
    const json::object good{{"state", query_parameter(fresh_back, "state")},
                            {"code", query_parameter(fresh_back, "code")},
                            {"redirect_uri", web_callback},
                            {"is_desktop", false}};
    ASSERT_EQ(post(port(), "/google_callback", good).status, 200);
    EXPECT_EQ(post(port(), "/google_callback", good).status, 400);  // replayed
}

TEST_P(GoogleSignIn, PendingInvitationIsJoined) {
    const auto owner = "Bearer " + sign_up(port(), *sink, "owner@example.test").access_token;
    // Plain auto copies the string out of the temporary answer; a reference would dangle after
    // this statement.
    const auto ws_id = get(port(), "/get_user_set", owner).data().at("workspace").at("id").as_string();
    const auto invite = post(port(), "/invite_workspace", {{"ws_id", ws_id}, {"idx", 1}}, owner);
    ASSERT_EQ(invite.status, 200) << json::serialize(invite.envelope);

    // The invitation is named only when the sign-in starts. The callback body does not carry it,
    // so the server has to remember it in between.
    const auto signed_in = sign_in(web_callback, false, invite.text("invite_id"));
    ASSERT_EQ(signed_in.status, 200);
    const auto token =
        "Bearer " +
        post(port(), "/login_by_cookie_token", json::object{}, signed_in.text("login_cookie_token")).text("token");
    EXPECT_EQ(get(port(), "/get_user_set", token).data().at("workspace").at("id").as_string(), ws_id);
    // The join page calls join afterwards; with the invitation already used by this account it still succeeds.
    EXPECT_EQ(post(port(), "/join_workspace", {{"invite_id", invite.text("invite_id")}}, token).status, 200);
}

CORVANE_ON_BOTH_DATABASES(GoogleSignIn);

// A provider whose ID tokens do not carry its signature.
class ForgedGoogleSignIn : public GoogleSignIn {
protected:
    // The base fixture's provider still exists beside this one, but the server is never pointed at
    // it. For that reason sign_in, which authorises at the base provider, cannot be used here.
    OidcPeer forger{"google.user@example.test", true};

    [[nodiscard]] std::vector<std::string> server_args() const override {
        return {"--google-discovery-url", forger.discovery_url(), "--google-client-id",
                "corvane-test-client",    "--allowed-origin",     "http://app.test"};
    }
};

TEST_P(ForgedGoogleSignIn, RefusesAnIdTokenWithABadSignature) {
    const auto started = start(web_callback, false);
    ASSERT_EQ(started.status, 200);
    const auto back = forger.authorize(started.text("url"));
    const auto answer = post(port(), "/google_callback",
                             {{"state", query_parameter(back, "state")},
                              {"code", query_parameter(back, "code")},
                              {"redirect_uri", web_callback},
                              {"is_desktop", false}});
    // The state and code are genuine, so the request gets as far as the token check and fails with
    // 401, not with the 400 of a bad state.
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.envelope.at("msg").as_string(), "ID token signature is not valid");
}

// Runs on SQLite alone. The tests of the base fixture are not inherited, so this suite holds just
// the one case.
INSTANTIATE_TEST_SUITE_P(Databases, ForgedGoogleSignIn, ::testing::Values(Backend::sqlite), backend_name);

}  // namespace
}  // namespace corvane::testing
