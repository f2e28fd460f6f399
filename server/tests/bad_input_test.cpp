/*
 * Sends input the server must refuse and checks that the answer is still a proper envelope and
 * that the stored workspace is unharmed. Failures come in two kinds: a request refused as a whole
 * with a 4xx status, and a single change that fails inside a commit answered with 200. Bodies that
 * are not valid JSON go through send_request as raw text with headers from api_headers, because
 * the other helpers take JSON values.
 */
#include <boost/json.hpp>

#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;
using boost::beast::http::verb;

// A limit of 65536 bytes lets a small body exceed it. Bodies meant to fail for another reason must
// stay below it, or they would get 413 instead.
class BadInput : public ServerTest {
    [[nodiscard]] std::vector<std::string> server_args() const override { return {"--body-limit", "65536"}; }
};

// Adds "Bearer " itself, so it takes the plain access token and not the prefixed `token` string
// the tests keep for post and get.
std::vector<std::pair<std::string, std::string>> api_headers(const std::string& token) {
    return {
        {"Application-Id", application_id}, {"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}};
}

// Stores a known document, sends each bad body and compares at the end, so that a refused body
// that was stored after all would show.
TEST_P(BadInput, MalformedBodiesAndWrongTypesAreRefusedAndNothingIsStored) {
    const auto account = sign_up(port(), *sink, "bad@example.test");
    const auto token = "Bearer " + account.access_token;
    const json::value stored = {{"name", "kept"}, {"collections", json::array{}}};
    ASSERT_EQ(post(port(), "/save_user_set", {{"payload", {{"workspace", stored}}}}, token).status, 200);
    // Read back instead of using `stored`, because the answer also holds the filled defaults, the
    // id and the user.
    const auto before = get(port(), "/get_user_set", token).data();

    struct Case {
        std::string path;
        std::string body;
        int status;
    };
    // The faults move inwards, from text that is not JSON through a missing or mistyped
    // `workspace` to `headers` of the wrong type in a request within a collection. The last two
    // give a number where sign-in and confirmation need a string: the pin 123456 is refused
    // without its quotes.
    const std::vector<Case> cases{
        {"/save_user_set", "{not json", 400},
        {"/save_user_set", "[1,2]", 400},
        {"/save_user_set", R"({"payload": 5})", 400},
        {"/save_user_set", R"({"payload": {}})", 400},
        {"/save_user_set", R"({"payload": {"workspace": []}})", 400},
        {"/save_user_set", R"({"payload": {"workspace": {"collections": {}}}})", 400},
        {"/save_user_set", R"({"payload": {"workspace": {"name": 7}}})", 400},
        {"/save_user_set", R"({"payload": {"workspace": {"collections": [{"name": "no id"}]}}})", 400},
        {"/save_user_set",
         R"({"payload": {"workspace": {"collections": [{"id": "c", "requests": [{"id": "r", "headers": "x"}]}]}}})",
         400},
        {"/save_user_set", R"({"payload": {"workspace": {"environments": [{"id": "e", "variables": [3]}]}}})", 400},
        {"/save_user_set", R"({"payload": {"workspace": {"open_tabs": {"open_tab_ids": "r1"}}}})", 400},
        {"/commit_user_set", R"({"changes": {}})", 400},
        {"/commit_user_set", R"({})", 400},
        {"/signin", R"({"login_name": 1, "password": "x"})", 400},
        {"/email_signup_confirm", R"({"challenge_id": "x", "pin": 123456})", 400},
    };
    for (const auto& c : cases) {
        const auto answer = send_request(port(), verb::post, "/v7" + c.path, c.body, api_headers(account.access_token));
        EXPECT_EQ(answer.result_int(), c.status) << c.path << " " << c.body;
        // Parsing is a check too: it throws if a refusal is answered with anything but JSON.
        const auto envelope = json::parse(answer.body()).as_object();
        EXPECT_NE(envelope.at("code").as_int64(), 0);
        EXPECT_EQ(envelope.at("http_code").as_int64(), c.status);
        EXPECT_FALSE(envelope.at("msg").as_string().empty());
    }
    EXPECT_EQ(get(port(), "/get_user_set", token).data(), before);
}

TEST_P(BadInput, OversizedBodiesUnknownPathsAndWrongMethodsGetEnvelopes) {
    const auto account = sign_up(port(), *sink, "big@example.test");
    // 70000 bytes against a limit of 65536. The text is not JSON either, so 413 instead of 400
    // shows that size is judged first.
    const std::string big(70000, 'x');
    const auto too_large =
        send_request(port(), verb::post, "/v7/save_user_set", big, api_headers(account.access_token));
    EXPECT_EQ(too_large.result_int(), 413);
    EXPECT_EQ(json::parse(too_large.body()).at("http_code").as_int64(), 413);

    const auto unknown = call(port(), verb::post, "/no_such_endpoint", json::object{});
    EXPECT_EQ(unknown.status, 404);
    // The token is invalid as well, yet the answer is 405 and not 401: the method is checked
    // before the caller.
    const auto wrong = call(port(), verb::post, "/get_user_set", json::object{}, {.authorization = "Bearer x"});
    EXPECT_EQ(wrong.status, 405);
    // Still serving.
    EXPECT_EQ(get(port(), "/get_user_set", "Bearer " + account.access_token).status, 200);
}

// A commit applies its changes in order and reports on each, so a change that cannot apply costs
// only itself. The first and the last succeed, with seven failures between them.
TEST_P(BadInput, OperationsThatCannotApplyFailAloneAndTheRestGoOn) {
    const auto account = sign_up(port(), *sink, "ops@example.test");
    const auto token = "Bearer " + account.access_token;
    // Each failure has its own cause: an unknown type, a numeric `request_id`, `headers` that are
    // no array, a missing request, a missing collection, a move of r1, which change 4 failed to
    // create, and an entry that is no object. Change 9 relies on the collection from change 1.
    const auto changes = json::parse(R"([
        {"id": "1", "type": "create_collection", "collection_id": "c1",
         "collection": {"id": "c1", "name": "C", "auth": null, "variables": [], "folders": [], "requests": []}},
        {"id": "2", "type": "teleport_request", "request_id": "r1"},
        {"id": "3", "type": "create_request", "request_id": 5, "collection_id": "c1", "folder_id": null, "request": {}},
        {"id": "4", "type": "create_request", "request_id": "r1", "collection_id": "c1", "folder_id": null,
         "request": {"id": "r1", "name": "R", "headers": "not rows"}},
        {"id": "5", "type": "update_request", "request_id": "ghost", "update_descriptor": {"id": "ghost"}},
        {"id": "6", "type": "create_folder", "folder_id": "f1", "collection_id": "missing", "parent_folder_id": null,
         "folder": {"id": "f1", "name": "F", "auth": null, "folders": [], "requests": []}},
        {"id": "7", "type": "move_request", "request_id": "r1", "from": {"collection_id": "c1", "folder_id": null},
         "to": {"collection_id": "c1", "folder_id": null}, "order": "first"},
        "not an object",
        {"id": "9", "type": "create_request", "request_id": "r2", "collection_id": "c1", "folder_id": null,
         "request": {"id": "r2", "name": "Kept"}}
    ])");
    const auto answer = post(port(), "/commit_user_set", {{"changes", changes}}, token);
    ASSERT_EQ(answer.status, 200);
    const auto& results = answer.data().at("results").as_array();
    // One result for each change, the bare string included. The loop below needs this, as it
    // indexes `expected` by position.
    ASSERT_EQ(results.size(), 9U);
    const std::vector<bool> expected{true, false, false, false, false, false, false, false, true};
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].at("success").as_bool(), expected[i]) << i;
        if (!expected[i]) {
            EXPECT_FALSE(results[i].at("msg").as_string().empty()) << i;
        }
    }
    // The unknown type and the id are echoed, so a client can tell which of its changes was
    // refused.
    EXPECT_EQ(results[1].at("type").as_string(), "teleport_request");
    EXPECT_EQ(results[1].at("id").as_string(), "2");
    const auto workspace = get(port(), "/get_user_set", token).data().at("workspace");
    const auto& collection = workspace.at("collections").at(0);
    // r1 is absent, and r2 comes back with just the two members it was sent with: defaults are not
    // added to a request.
    EXPECT_EQ(collection.at("requests"), json::parse(R"([{"id": "r2", "name": "Kept"}])"));
    EXPECT_EQ(collection.at("folders"), json::array{});
}

// Builds from the inside out: f0 is the innermost folder and each round wraps the last result in a
// new one. A depth of 3 gives f2 holding f1 holding f0; a depth of 1 skips the loop and gives f0
// alone.
json::value nested_folders(int depth) {
    json::value folder = {{"id", "f0"}, {"name", "F"}, {"folders", json::array{}}, {"requests", json::array{}}};
    for (int level = 1; level < depth; ++level) {
        // The braces around `folder` make a one-element array. The new value is complete, with the
        // old folder copied into it, before it replaces `folder`.
        folder = {
            {"id", "f" + std::to_string(level)}, {"name", "F"}, {"folders", {folder}}, {"requests", json::array{}}};
    }
    return {{"collections", {{{"id", "c"}, {"name", "C"}, {"folders", {folder}}, {"requests", json::array{}}}}}};
}

// Pins the limit from both sides without naming it: 40 levels come back unchanged and 70 are
// refused.
TEST_P(BadInput, DeeplyNestedFoldersAreKeptUpToTheLimit) {
    const auto account = sign_up(port(), *sink, "deep@example.test");
    const auto token = "Bearer " + account.access_token;
    const auto deep = nested_folders(40);
    ASSERT_EQ(post(port(), "/save_user_set", {{"payload", {{"workspace", deep}}}}, token).status, 200);
    EXPECT_EQ(get(port(), "/get_user_set", token).data().at("workspace").at("collections"), deep.at("collections"));
    // Seventy small folders stay far below the body limit, so this 400 is about depth and not
    // size.
    EXPECT_EQ(post(port(), "/save_user_set", {{"payload", {{"workspace", nested_folders(70)}}}}, token).status, 400);
}

CORVANE_ON_BOTH_DATABASES(BadInput);

}  // namespace
}  // namespace corvane::testing
