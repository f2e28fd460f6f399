/*
 * Drives a running server over HTTP through the life of an account and checks the status and JSON
 * envelope of its answers. Each step feeds the next: a sign-up start yields a challenge id and
 * mails a code, the two together give a login cookie token, and that is exchanged for the access
 * token the workspace calls carry. Mail lands in the fixture's sink, where the tests read the
 * code. Tests written with TEST_P run only through an instantiation of their fixture, so each
 * fixture is followed by its own.
 */
#include <boost/json.hpp>

#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;
using boost::beast::http::verb;

// Needs no server arguments of its own; the separate type keeps these tests apart from
// SignupLimit, whose low limit would get in their way.
class AccountFlow : public ServerTest {};

// Follows one account from its first request to a saved document. ASSERT guards answers whose
// members the following lines read; EXPECT is used where the test can go on after a failure.
TEST_P(AccountFlow, SignUpWithMailedCodeThenWorkspaceRoundTrip) {
    const auto started = post(port(), "/email_signup_start",
                              {{"name", "Ada Lovelace"}, {"email", "Ada@Example.test"}, {"password", "analytical"}});
    ASSERT_EQ(started.status, 200) << json::serialize(started.envelope);
    EXPECT_EQ(started.envelope.at("code").as_int64(), 0);
    EXPECT_EQ(started.data().at("expires_in").as_int64(), 600);
    const auto mail = sink->messages();
    // Has to hold before mail[0] is read, and shows that one start sends one mail.
    ASSERT_EQ(mail.size(), 1U);
    // The address is mailed as it was typed, capital A included, although sign-in and the check
    // for taken addresses ignore case, as later tests show.
    EXPECT_EQ(mail[0].at("to").as_array()[0].as_string(), "Ada@Example.test");
    EXPECT_TRUE(mail[0].at("message_id").as_string().ends_with("@corvane.local>")) << mail[0];
    const auto code = sink->code_for("Ada@Example.test");

    const auto confirmed =
        post(port(), "/email_signup_confirm", {{"challenge_id", started.text("challenge_id")}, {"pin", code}});
    ASSERT_EQ(confirmed.status, 200) << json::serialize(confirmed.envelope);
    const auto cookie = confirmed.text("login_cookie_token");
    EXPECT_EQ(cookie.size(), 64U);
    // A code works once.
    EXPECT_EQ(
        post(port(), "/email_signup_confirm", {{"challenge_id", started.text("challenge_id")}, {"pin", code}}).status,
        400);

    // The cookie token goes bare in the authorization argument with an empty body; the recorder
    // test sends the same token inside the body instead.
    const auto exchanged = post(port(), "/login_by_cookie_token", json::object{}, cookie);
    ASSERT_EQ(exchanged.status, 200);
    const auto token = "Bearer " + exchanged.text("token");
    // `at` throws on an absent member, so this demands that each one is present as well as a
    // string.
    for (const auto* member : {"project_id", "user_id", "user_type"}) {
        EXPECT_TRUE(exchanged.data().at(member).is_string()) << member;
    }
    EXPECT_EQ(exchanged.data().at("complient_mode").as_int64(), 0);

    const auto first = get(port(), "/get_user_set", token);
    ASSERT_EQ(first.status, 200);
    // Nothing has been saved yet, so these values are the defaults: empty text, empty arrays and a
    // null active environment.
    const auto& workspace = first.data().at("workspace").as_object();
    EXPECT_EQ(workspace.at("id").as_string(), exchanged.text("project_id"));
    EXPECT_EQ(workspace.at("description").as_string(), "");
    EXPECT_EQ(workspace.at("collections"), json::array{});
    EXPECT_EQ(workspace.at("environments"), json::array{});
    EXPECT_TRUE(workspace.at("active_environment_id").is_null());
    EXPECT_EQ(workspace.at("globals"), json::array{});
    // Open tabs have no default: the member is absent, not null, until a client saves one, as the
    // document below does.
    EXPECT_FALSE(workspace.contains("open_tabs"));
    // The `user` member is built from the caller's account on each read by user_profile, which
    // takes `display_name` from the account's nick_name.
    const auto& user = workspace.at("user").as_object();
    EXPECT_EQ(user.at("email").as_string(), "Ada@Example.test");
    EXPECT_EQ(user.at("display_name").as_string(), "Ada Lovelace");
    EXPECT_EQ(user.at("is_active").as_bool(), true);

    // Covers the shapes that must survive a save: a request inside a folder and one directly in
    // the collection, a timeout of 30 and a null one, the unexpanded {{host}} and a globals row
    // with a free-form member.
    auto document = json::parse(R"({
        "id": "", "name": "Ada's", "description": "notes",
        "collections": [{"id": "c1", "name": "One", "auth": null,
            "variables": [{"key": "host", "value": "example.test", "enabled": true}],
            "folders": [{"id": "f1", "name": "F", "auth": null, "folders": [], "requests": [
                {"id": "r2", "name": "In folder", "method": "POST", "url": "{{host}}/a", "auth": null,
                 "headers": [], "query_params": [], "body": {"type": "json", "content": "{}"},
                 "pre_script": "", "post_script": "", "timeout": 30}]}],
            "requests": [{"id": "r1", "name": "Direct", "method": "GET", "url": "https://example.test",
                          "auth": null, "headers": [], "query_params": [], "body": {"type": "none"},
                          "pre_script": "", "post_script": "", "timeout": null}]}],
        "environments": [{"id": "e1", "name": "Dev", "variables": []}],
        "active_environment_id": "e1",
        "globals": [{"anything": 1}],
        "open_tabs": {"open_tab_ids": ["r1"], "active_tab_id": "r1"}
    })");
    const auto saved =
        post(port(), "/save_user_set", {{"payload", {{"workspace", document}, {"dashboard", json::object{}}}}}, token);
    ASSERT_EQ(saved.status, 200) << json::serialize(saved.envelope);
    // Taken by value because the answer is a temporary that ends with this statement, and because
    // the members the server supplies are erased from it below.
    auto reread = get(port(), "/get_user_set", token).data().at("workspace").as_object();
    EXPECT_EQ(reread.at("id").as_string(), exchanged.text("project_id"));  // an empty id is the workspace's
    reread.erase("user");
    reread.erase("id");
    // Sent empty and answered with the workspace's own id, so it is dropped on both sides; `user`
    // was never sent and is dropped from the answer alone.
    document.as_object().erase("id");
    // Boost.JSON compares objects without regard to member order but arrays element by element, so
    // the server may reorder members, not rows.
    EXPECT_EQ(json::value(reread), document);
}

// Covers the other ways a client may present itself: an access token without the "Bearer " prefix
// and a cookie token inside the body. It then checks how far a sign-out reaches.
TEST_P(AccountFlow, RecorderFormsBareTokenCookieInBodyProfileAndSignout) {
    sign_up(port(), *sink, "rec@example.test", "recorder-pass", "Rita Cord");
    // Signed up in lower case and signed in with capitals: the login name is matched without
    // regard to case.
    const auto signed_in = post(port(), "/signin", {{"login_name", "REC@example.test"}, {"password", "recorder-pass"}});
    ASSERT_EQ(signed_in.status, 200) << json::serialize(signed_in.envelope);
    const auto& data = signed_in.data().as_object();
    for (const auto* member : {"token", "login_cookie_token", "project_id", "user_id", "user_type"}) {
        EXPECT_FALSE(data.at(member).as_string().empty()) << member;
    }
    // The single name given at sign-up is answered in parts as well: "Rita Cord" gives "Rita" and
    // "Cord".
    EXPECT_EQ(data.at("first_name").as_string(), "Rita");
    EXPECT_EQ(data.at("last_name").as_string(), "Cord");
    EXPECT_EQ(data.at("full_name").as_string(), "Rita Cord");
    EXPECT_EQ(data.at("email").as_string(), "rec@example.test");

    const auto bare = signed_in.text("token");
    EXPECT_EQ(post(port(), "/prv_ack", json::object{}, bare).status, 200);
    const auto renewed =
        post(port(), "/login_by_cookie_token", {{"login_cookie_token", signed_in.text("login_cookie_token")}});
    ASSERT_EQ(renewed.status, 200);
    // Renewing hands out a second access token and leaves the first one working, as the profile
    // call with `bare` shows. Both belong to the same sign-in, which matters for the sign-out
    // below.
    EXPECT_NE(renewed.text("token"), bare);
    EXPECT_EQ(renewed.text("user_id"), signed_in.text("user_id"));

    const auto profile = get(port(), "/profile", bare);
    ASSERT_EQ(profile.status, 200);
    const auto& p = profile.data().as_object();
    EXPECT_EQ(p.at("email").as_string(), "rec@example.test");
    EXPECT_EQ(p.at("nick_name").as_string(), "Rita Cord");
    EXPECT_EQ(p.at("enable_invite").as_bool(), true);
    EXPECT_EQ(p.at("allowed_hosts"), json::array{"*"});
    EXPECT_EQ(p.at("max_records").as_int64(), 0);
    EXPECT_EQ(p.at("max_session_minutes").as_int64(), 0);
    EXPECT_EQ(p.at("record_only_current_tab").as_bool(), true);
    // An object keyed by workspace id, each value being that workspace's array of seats. A new
    // account has one workspace, the same one that sign-in answers as `project_id`.
    const auto& seat_map = p.at("workspace").as_object();
    ASSERT_EQ(seat_map.size(), 1U);
    EXPECT_EQ(seat_map.begin()->key(), signed_in.text("project_id"));
    const auto& seats = seat_map.begin()->value().as_array();
    // All five seats are listed, taken or not: the owner sits at index 0 and an empty seat has a
    // null `user_id`. The `is_my_seat` and `is_owner` flags are the integers 0 and 1, and as_int64
    // would throw on a JSON boolean.
    ASSERT_EQ(seats.size(), 5U);
    EXPECT_EQ(seats[0].at("idx").as_int64(), 0);
    EXPECT_EQ(seats[0].at("is_my_seat").as_int64(), 1);
    EXPECT_EQ(seats[0].at("is_owner").as_int64(), 1);
    EXPECT_EQ(seats[0].at("user_id").as_string(), signed_in.text("user_id"));
    EXPECT_TRUE(seats[1].at("user_id").is_null());
    EXPECT_EQ(seats[1].at("is_my_seat").as_int64(), 0);

    EXPECT_EQ(post(port(), "/signout", json::object{}, bare).status, 200);
    EXPECT_EQ(post(port(), "/prv_ack", json::object{}, bare).status, 401);
    // Signing out ends the whole sign-in: the access token renewed from it and its cookie token too.
    EXPECT_EQ(post(port(), "/prv_ack", json::object{}, "Bearer " + renewed.text("token")).status, 401);
    // The cookie token worked for the renewal above, so this 401 comes from the sign-out and not
    // from a wrong way of sending it.
    EXPECT_EQ(
        post(port(), "/login_by_cookie_token", {{"login_cookie_token", signed_in.text("login_cookie_token")}}).status,
        401);
}

// The order matters: the bad inputs come first, while the sink is still empty, and the steps that
// send mail follow.
TEST_P(AccountFlow, SignUpRefusesBadInputTakenAddressesAndWrongCodes) {
    struct Case {
        json::value body;
        int status;
    };
    // Each body breaks one rule and is otherwise acceptable. The numeric password has eight
    // digits, so its type is what is wrong with it, and the line break in the address would start
    // a new header line in a mail.
    const std::vector<Case> cases{
        {{{"name", ""}, {"email", "a@example.test"}, {"password", "long enough"}}, 400},
        {{{"name", "A"}, {"email", "not-an-address"}, {"password", "long enough"}}, 400},
        {{{"name", "A"}, {"email", "a@example.test"}, {"password", "short"}}, 400},
        {{{"name", "A"}, {"email", "a@example.test"}, {"password", 12345678}}, 400},
        {{{"name", "A"}, {"email", "a@example.test\r\nBcc: x@example.test"}, {"password", "long enough"}}, 400},
        {{{"email", "a@example.test"}, {"password", "long enough"}}, 400},
    };
    for (const auto& c : cases) {
        const auto answer = post(port(), "/email_signup_start", c.body);
        EXPECT_EQ(answer.status, c.status) << json::serialize(c.body);
        // `code` is 0 in a successful envelope, so a refusal must carry another value and a
        // message to show.
        EXPECT_NE(answer.envelope.at("code").as_int64(), 0);
        EXPECT_FALSE(answer.envelope.at("msg").as_string().empty());
    }
    // A refused start must not send mail. This has to be checked before sign_up, which needs a
    // mailed code itself.
    EXPECT_TRUE(sink->messages().empty());

    sign_up(port(), *sink, "taken@example.test");
    // The same address in capitals counts as taken and gets 409, not the 400 of malformed input.
    EXPECT_EQ(post(port(), "/email_signup_start",
                   {{"name", "B"}, {"email", "TAKEN@example.test"}, {"password", "long enough"}})
                  .status,
              409);

    const auto started =
        post(port(), "/email_signup_start", {{"name", "C"}, {"email", "c@example.test"}, {"password", "long enough"}});
    const auto challenge = started.text("challenge_id");
    const auto code = sink->code_for("c@example.test");
    // Must differ from the mailed code whatever that is: if the mail says 000000, the test sends
    // 111111.
    const auto wrong = code == "000000" ? "111111" : "000000";
    // The fifth wrong code is still answered 400; the refusal with 429 starts at the sixth try.
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_EQ(post(port(), "/email_signup_confirm", {{"challenge_id", challenge}, {"pin", wrong}}).status, 400);
    }
    // After five wrong codes even the right one is refused.
    EXPECT_EQ(post(port(), "/email_signup_confirm", {{"challenge_id", challenge}, {"pin", code}}).status, 429);
    // An unknown challenge gets 400 even now, so the 429 above belongs to the used-up challenge
    // and not to the caller.
    EXPECT_EQ(post(port(), "/email_signup_confirm", {{"challenge_id", "nope"}, {"pin", code}}).status, 400);
}

// Ten failures for one login name make the server refuse even the right password. They are split
// over two servers to show that the count lives in the shared database and not in a process's
// memory.
TEST_P(AccountFlow, FailedSignInsAreLimitedPerLoginNameAcrossServers) {
    sign_up(port(), *sink, "limit@example.test", "the-password");
    EXPECT_EQ(post(port(), "/signin", {{"login_name", "limit@example.test"}, {"password", "wrong"}}).status, 401);
    // An unknown login name is answered like a wrong password, so the status does not tell which
    // accounts exist. It is another name and no part of the ten.
    EXPECT_EQ(post(port(), "/signin", {{"login_name", "nobody@example.test"}, {"password", "wrong"}}).status, 401);
    // The other failures go to a second server on the same database: they count all the same.
    const ServerProcess other(*storage, {"--smtp-url", sink->url()});
    // Starts at 1 because the first server has already seen one failure: 1 + 9 = 10. These answers
    // are not checked; the sign-in after the loop shows their effect.
    for (int attempt = 1; attempt < 10; ++attempt) {
        post(other.port(), "/signin", {{"login_name", "limit@example.test"}, {"password", "wrong"}});
    }
    const auto limited = post(port(), "/signin", {{"login_name", "limit@example.test"}, {"password", "the-password"}});
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.envelope.at("http_code").as_int64(), 429);
}

CORVANE_ON_BOTH_DATABASES(AccountFlow);

// Lowers the limit to two starts, so that the third request already reaches it.
class SignupLimit : public ServerTest {
    [[nodiscard]] std::vector<std::string> server_args() const override { return {"--signup-limit", "2"}; }
};

// The three starts name different mail addresses but come from this one client, so the limit
// follows the client and not the mailbox.
TEST_P(SignupLimit, SignUpStartsAreLimitedPerAddress) {
    const auto start = [&](const std::string& email) {
        return post(port(), "/email_signup_start", {{"name", "N"}, {"email", email}, {"password", "long enough"}});
    };
    EXPECT_EQ(start("one@example.test").status, 200);
    EXPECT_EQ(start("two@example.test").status, 200);
    const auto third = start("three@example.test");
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.envelope.at("http_code").as_int64(), 429);
    // Two mails for three starts: the limited one was refused before anything was sent.
    EXPECT_EQ(sink->messages().size(), 2U);
}

CORVANE_ON_BOTH_DATABASES(SignupLimit);

}  // namespace
}  // namespace corvane::testing
