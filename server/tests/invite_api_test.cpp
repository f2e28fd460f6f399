/*
 * Follows workspace invitations from the owner's offer of a seat to the account that takes it,
 * including the refusals on the way. An offer names a seat by index and returns an id, and whoever
 * posts that id to /join_workspace is seated and switched to the shared workspace. The profile's
 * seat list and the served document show the outcome. A second fixture gives invitations a very
 * short life to test expiry.
 */
#include <boost/json.hpp>
#include <thread>

#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

class Invitations : public ServerTest {
protected:
    // Holds the whole Authorization value, "Bearer " included, so it can be passed to the calls as
    // it is.
    std::string owner;
    std::string ws_id;

    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        owner = "Bearer " + sign_up(port(), *sink, "owner@example.test").access_token;
        ws_id = std::string(get(port(), "/get_user_set", owner).data().at("workspace").at("id").as_string());
    }

    // The workspace is the owner's whatever token is given, so calling this with another account's
    // token tests an outsider's attempt.
    ApiAnswer invite(const std::string& token, std::int64_t idx) {
        return post(port(), "/invite_workspace", {{"ws_id", ws_id}, {"idx", idx}}, token);
    }
};

void expect_full_envelope(const ApiAnswer& answer) {
    EXPECT_TRUE(answer.envelope.at("code").is_int64());
    EXPECT_TRUE(answer.envelope.at("http_code").is_int64());
    EXPECT_TRUE(answer.envelope.at("msg").is_string());
}

TEST_P(Invitations, InvitedAccountJoinsAndBothSeatsShareTheDocument) {
    const auto invited = invite(owner, 1);
    ASSERT_EQ(invited.status, 200) << json::serialize(invited.envelope);
    expect_full_envelope(invited);
    const auto invite_id = invited.text("invite_id");
    EXPECT_FALSE(invite_id.empty());

    const auto member = "Bearer " + sign_up(port(), *sink, "member@example.test").access_token;
    const auto joined = post(port(), "/join_workspace", {{"invite_id", invite_id}}, member);
    ASSERT_EQ(joined.status, 200) << json::serialize(joined.envelope);
    expect_full_envelope(joined);
    // Joining also changes which workspace this account is served: the member now gets the owner's
    // and not the one from sign-up.
    EXPECT_EQ(get(port(), "/get_user_set", member).data().at("workspace").at("id").as_string(), ws_id);

    // A write from either seat is what the other reads.
    const auto document = json::parse(R"({"name": "Shared", "collections": [{"id": "c1", "name": "Team", "auth": null,
        "variables": [], "folders": [], "requests": []}], "environments": []})");
    ASSERT_EQ(
        post(port(), "/save_user_set", {{"payload", {{"workspace", document}, {"dashboard", json::object{}}}}}, member)
            .status,
        200);
    EXPECT_EQ(get(port(), "/get_user_set", owner).data().at("workspace").at("collections").at(0).at("name").as_string(),
              "Team");
    // The change refers to collection c1, which exists only because the save above stored it. The
    // two calls also cover both ways of writing, the whole document from the member and a single
    // operation from the owner.
    const auto change = json::parse(R"([{"type": "update_collection", "collection_id": "c1",
        "update_descriptor": {"name": "Team 2", "auth": null, "variables": []}}])");
    ASSERT_EQ(post(port(), "/commit_user_set", {{"changes", change}}, owner).status, 200);
    EXPECT_EQ(
        get(port(), "/get_user_set", member).data().at("workspace").at("collections").at(0).at("name").as_string(),
        "Team 2");

    // The seat map shows both seats.
    const auto profile = get(port(), "/profile", owner).data().at("workspace").at(ws_id).as_array();
    // Seats count from 0 and the owner has seat 0, so the member invited with idx 1 is the second
    // entry.
    EXPECT_EQ(profile.at(1).at("email").as_string(), "member@example.test");
    EXPECT_EQ(profile.at(1).at("is_owner").as_int64(), 0);

    // A used invitation fails for anyone else, and the filled seat cannot be offered again.
    const auto third = "Bearer " + sign_up(port(), *sink, "third@example.test").access_token;
    const auto reused = post(port(), "/join_workspace", {{"invite_id", invite_id}}, third);
    // A used invitation answers 410, which tells it apart from an id that never existed, answered
    // with 404 in the next test.
    EXPECT_EQ(reused.status, 410);
    expect_full_envelope(reused);
    EXPECT_EQ(invite(owner, 1).status, 400);
}

TEST_P(Invitations, OnlyTheOwnerInvitesIntoEmptySeatsOfTheirWorkspace) {
    const auto other = "Bearer " + sign_up(port(), *sink, "other@example.test").access_token;
    EXPECT_EQ(invite(other, 1).status, 403);
    EXPECT_EQ(invite(owner, 0).status, 400);   // the owner's own seat
    EXPECT_EQ(invite(owner, 99).status, 400);  // no such seat
    // The index must be a JSON number; the text "1" is refused and not converted.
    EXPECT_EQ(post(port(), "/invite_workspace", {{"ws_id", ws_id}, {"idx", "1"}}, owner).status, 400);
    EXPECT_EQ(post(port(), "/invite_workspace", {{"ws_id", ws_id}, {"idx", 1}}).status, 401);
    EXPECT_EQ(post(port(), "/join_workspace", {{"invite_id", "made-up"}}, other).status, 404);

    // A member who joined cannot invite either: they do not own the workspace.
    ASSERT_EQ(post(port(), "/join_workspace", {{"invite_id", invite(owner, 1).text("invite_id")}}, other).status, 200);
    // Seat 2 is still empty, so the refusal can only come from who is asking and not from the
    // seat.
    EXPECT_EQ(invite(other, 2).status, 403);
}

TEST_P(Invitations, SomeoneAlreadySeatedOnlySwitchesAndLeavesTheInvitationForTheInvitee) {
    // This invitation stays open through the whole test. The steps below try to use it up from an
    // account that is already seated, and only the last account may succeed.
    const auto invite_id = invite(owner, 1).text("invite_id");

    // The owner opening their own link, twice: it succeeds and uses nothing up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto own = post(port(), "/join_workspace", {{"invite_id", invite_id}}, owner);
        ASSERT_EQ(own.status, 200) << json::serialize(own.envelope);
        EXPECT_EQ(get(port(), "/get_user_set", owner).data().at("workspace").at("id").as_string(), ws_id);
    }
    // A null user_id marks an empty seat, so the owner's two joins did not fill it.
    EXPECT_TRUE(get(port(), "/profile", owner).data().at("workspace").at(ws_id).at(1).at("user_id").is_null());

    // A member seated by another invitation opening this one keeps their seat and leaves this one open.
    const auto member = "Bearer " + sign_up(port(), *sink, "member@example.test").access_token;
    // The member takes seat index 2 through an invitation of its own and then opens the one for
    // index 1. Both calls succeed, but the second must not move the member.
    ASSERT_EQ(post(port(), "/join_workspace", {{"invite_id", invite(owner, 2).text("invite_id")}}, member).status, 200);
    ASSERT_EQ(post(port(), "/join_workspace", {{"invite_id", invite_id}}, member).status, 200);
    EXPECT_EQ(get(port(), "/get_user_set", member).data().at("workspace").at("id").as_string(), ws_id);

    // The invitee it was made for still gets seat 2.
    const auto invitee = "Bearer " + sign_up(port(), *sink, "invitee@example.test").access_token;
    ASSERT_EQ(post(port(), "/join_workspace", {{"invite_id", invite_id}}, invitee).status, 200);
    // The indexes start at 0: the invitee is in 1, the seat its invitation named, and the member
    // is still in 2.
    const auto seats = get(port(), "/profile", owner).data().at("workspace").at(ws_id).as_array();
    EXPECT_EQ(seats.at(1).at("email").as_string(), "invitee@example.test");
    EXPECT_EQ(seats.at(2).at("email").as_string(), "member@example.test");
}

CORVANE_ON_BOTH_DATABASES(Invitations);

class ExpiringInvitations : public ServerTest {
protected:
    // The shortest whole lifetime, so that the test can wait for the end of it.
    [[nodiscard]] std::vector<std::string> server_args() const override { return {"--invite-lifetime", "1"}; }
};

TEST_P(ExpiringInvitations, AnExpiredInvitationFails) {
    const auto owner = "Bearer " + sign_up(port(), *sink, "owner@example.test").access_token;
    // Plain auto makes a copy, which the invitation below needs after the temporary answer is
    // gone.
    const auto ws_id = get(port(), "/get_user_set", owner).data().at("workspace").at("id").as_string();
    const auto invite_id = post(port(), "/invite_workspace", {{"ws_id", ws_id}, {"idx", 1}}, owner).text("invite_id");
    // The account is made before the wait, so the join can follow at once and the invitation's age
    // is the only thing in its way.
    const auto member = "Bearer " + sign_up(port(), *sink, "late@example.test").access_token;
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const auto late = post(port(), "/join_workspace", {{"invite_id", invite_id}}, member);
    // The status is the same 410 as for a used invitation; the message is what tells the two
    // apart.
    EXPECT_EQ(late.status, 410);
    EXPECT_EQ(late.envelope.at("msg").as_string(), "Invitation expired");
}

INSTANTIATE_TEST_SUITE_P(Databases, ExpiringInvitations, ::testing::Values(Backend::sqlite), backend_name);

}  // namespace
}  // namespace corvane::testing
