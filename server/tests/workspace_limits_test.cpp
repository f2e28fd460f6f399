/*
 * Checks that a workspace stays readable and correct whatever a client sends or an older server
 * left in the database. Tests change it in three ways: /save_user_set replaces the workspace,
 * /commit_user_set applies a list of changes with a result for each, and run_directly writes to
 * the database without the server. They then read it back through workspace() and compare. All
 * requests use the token of the one user signed up in SetUp, and the test parameter decides which
 * database is opened.
 */
#include <boost/json.hpp>

#include "store/postgres/postgres_connection.hpp"
#include "store/sqlite/sqlite_connection.hpp"
#include "support/fixture.hpp"
#include "util/json.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

class WorkspaceLimits : public ServerTest {
protected:
    // The whole authorization value, "Bearer " included. It stays empty when the base class skips
    // the test.
    std::string token;

    void SetUp() override {
        ServerTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so without this check the
        // sign-up would go on without a usable server.
        if (IsSkipped()) return;
        token = "Bearer " + sign_up(port(), *sink, "limits@example.test").access_token;
    }

    // A failed read records a test failure and gives null instead of stopping the test. Callers
    // that go on to use several fields check is_object() first, since at() on null throws.
    json::value workspace() {
        const auto answer = get(port(), "/get_user_set", token);
        EXPECT_EQ(answer.status, 200) << json::serialize(answer.envelope);
        return answer.status == 200 ? answer.data().at("workspace") : json::value{};
    }

    // Runs SQL on the server's database behind its back, as data stored by an older server.
    void run_directly(const std::string& sql, const store::Params& params) {
        // The same SQL text goes to either database, so a statement passed in must be valid for
        // both. The branch has to open the very store the running server uses, or the change would
        // not be seen.
        if (GetParam() == Backend::sqlite) {
            store::SqliteConnection database(storage->data_dir() + "/corvane.sqlite3");
            database.run(sql, params);
        } else {
            store::PostgresConnection database(storage->database_url());
            database.run(sql, params);
        }
    }
};

// Wraps the number 1 in the given count of objects: 2 gives {"v": {"v": 1}}, and 0 gives the bare
// 1.
json::value nested_object(std::size_t levels) {
    json::value value = 1;
    for (std::size_t level = 0; level < levels; ++level) value = json::object{{"v", std::move(value)}};
    return value;
}

// Makes folder f<level> inside the one before: level 1 has a null parent and sits directly in
// collection c, level 3 is f3 inside f2. The changes must therefore be applied in rising order,
// after c exists.
json::value folder_op(int level) {
    const auto id = "f" + std::to_string(level);
    return {{"type", "create_folder"},
            {"folder_id", id},
            {"collection_id", "c"},
            {"parent_folder_id", level == 1 ? json::value(nullptr) : json::value("f" + std::to_string(level - 1))},
            {"folder", {{"id", id}, {"name", "F"}, {"folders", json::array{}}, {"requests", json::array{}}}}};
}

TEST_P(WorkspaceLimits, NoAcceptedRequestMakesTheWorkspaceUnreadable) {
    // Pastes auth into the body as raw text, so a number reaches the server's parser exactly as
    // written, even one that no double can hold.
    const auto save = [&](const std::string& auth) {
        return post_text(port(),
                         "/save_user_set", R"({"payload": {"workspace": {"collections": [{"id": "c", "name": "C",
            "auth": )" + auth + R"(, "folders": [], "requests": []}]}}})",
                         token);
    };
    // A double ends near 1.8e308, so all three overflow: by exponent, by negative exponent sign
    // aside, and by sheer count of digits.
    for (const auto& huge : {std::string{"1e400"}, std::string{"-1e400"}, std::string(5000, '9')}) {
        const auto answer = save(huge);
        EXPECT_EQ(answer.status, 400) << huge.substr(0, 10);
        EXPECT_EQ(answer.envelope.at("msg").as_string(), "Malformed JSON body: a number is too large");
    }
    // Too small is not an error: the value rounds to 0.0 and is accepted. This save also creates
    // the collection c that the folders below go into.
    ASSERT_EQ(save("1e-400").status, 200);
    EXPECT_EQ(workspace().at("collections").at(0).at("auth").as_double(), 0.0);

    // 200 folders each in the one before: past the depth a document may have, each fails alone.
    json::array changes;
    // The changes form a flat list, so the request itself is shallow; only the stored document
    // grows deeper, by an object and a folders array for each level.
    for (int level = 1; level <= 200; ++level) changes.push_back(folder_op(level));
    const auto committed = post(port(), "/commit_user_set", {{"changes", changes}}, token);
    ASSERT_EQ(committed.status, 200) << json::serialize(committed.envelope);
    const auto& results = committed.data().at("results").as_array();
    // Results are counted from 0, so index 63 is f64, the deepest folder accepted, and index 64 is
    // f65, the first one refused.
    EXPECT_TRUE(results.at(63).at("success").as_bool());
    EXPECT_FALSE(results.at(64).at("success").as_bool());
    // A deep value committed into the deepest folder fails alone as well.
    const json::value deep_request = {{"type", "create_request"},
                                      {"request_id", "r"},
                                      {"collection_id", "c"},
                                      {"folder_id", "f64"},
                                      {"request", {{"id", "r"}, {"name", "R"}, {"auth", nested_object(250)}}}};
    const auto deep = post(port(), "/commit_user_set", {{"changes", {deep_request}}}, token);
    // The request as a whole still succeeds; the refusal shows only in the result of the single
    // change.
    ASSERT_EQ(deep.status, 200);
    EXPECT_FALSE(deep.data().at("results").at(0).at("success").as_bool());

    const auto read = workspace();
    ASSERT_TRUE(read.is_object());
    // A copy, so that walking down leaves read whole for the save at the end. It starts at f1, and
    // 63 steps lead to f64.
    auto folder = read.at("collections").at(0).at("folders").at(0);
    for (int level = 1; level < 64; ++level) folder = folder.at("folders").at(0);
    EXPECT_EQ(folder.at("id").as_string(), "f64");
    // The refused request must leave no trace in the folder it was aimed at.
    EXPECT_TRUE(folder.at("requests").as_array().empty());
    // What the server hands out it must also take back, even at the greatest depth and with the
    // payload and workspace objects wrapped around it.
    EXPECT_EQ(post(port(), "/save_user_set", {{"payload", {{"workspace", read}}}}, token).status, 200);
}

TEST_P(WorkspaceLimits, AWorkspaceStoredUnreadableIsRepairedOnReading) {
    // Fetched while the workspace is still intact, because the UPDATE below needs the id to find
    // the row.
    const auto id = std::string(workspace().at("id").as_string());
    // As an older server stored it: 1e400 written back as Infinity, and folders nested past
    // what the reader takes.
    std::string folders;
    // Opens f0 to f199, puts one last folder inside, then closes the same 200 levels. Both loops
    // must run equally often, or the brackets would not match.
    for (int level = 0; level < 200; ++level)
        folders.append(R"({"id": "f)").append(std::to_string(level)).append(R"(", "name": "F", "folders": [)");
    folders.append(R"({"id": "deep", "name": "D", "folders": [], "requests": []})");
    for (int level = 0; level < 200; ++level) folders.append(R"(], "requests": []})");
    const auto stored = R"({"document": {"name": "Broken", "collections": [{"id": "c", "name": "C", "variables": [],
        "requests": [{"id": "r", "name": "R", "timeout": Infinity, "auth": {"n": -Infinity}}],
        "folders": [)" + folders +
                        R"(]}]}, "detached_requests": []})";
    run_directly("UPDATE workspaces SET document = $1 WHERE id = $2", {stored, id});

    const auto read = workspace();
    ASSERT_TRUE(read.is_object());
    EXPECT_EQ(read.at("name").as_string(), "Broken");
    const auto& request = read.at("collections").at(0).at("requests").at(0);
    // A number that is not finite comes back as null, both in a known field and deep inside auth,
    // while the request around it is kept.
    EXPECT_TRUE(request.at("timeout").is_null());
    EXPECT_TRUE(request.at("auth").at("n").is_null());
    // Only the limit is checked, not the level at which the folders are cut off.
    EXPECT_LE(util::json_nesting(read), util::max_json_depth);

    // The next write stores the repaired document.
    const auto committed = post(port(), "/commit_user_set",
                                {{"changes",
                                  {{{"type", "update_collection"},
                                    {"collection_id", "c"},
                                    {"update_descriptor", {{"id", "c"}, {"name", "Mended"}}}}}}},
                                token);
    ASSERT_EQ(committed.status, 200) << json::serialize(committed.envelope);
    EXPECT_TRUE(committed.data().at("results").at(0).at("success").as_bool());
    EXPECT_EQ(workspace().at("collections").at(0).at("name").as_string(), "Mended");
}

// An older server kept the requests that belong to no collection in the document's text; a
// save, which no longer reads the document it replaces, still keeps them.
TEST_P(WorkspaceLimits, ASaveKeepsTheDetachedRequestsOfAWorkspaceStoredTheOlderWay) {
    const auto id = std::string(workspace().at("id").as_string());
    run_directly("UPDATE workspaces SET document = $1 WHERE id = $2",
                 {std::string(R"({"document": {"name": "Old", "collections": []},
                                 "detached_requests": [{"id": "d1", "name": "Loose"}]})"),
                  id});
    // The older form must be readable before any save has rewritten it.
    EXPECT_EQ(workspace().at("name").as_string(), "Old");
    const json::value saved = {
        {"name", "New"},
        {"collections", {{{"id", "c"}, {"name", "C"}, {"folders", json::array{}}, {"requests", json::array{}}}}}};
    // The first save replaces the older document; the second replaces what the first one wrote.
    // The detached request has to survive both.
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(post(port(), "/save_user_set", {{"payload", {{"workspace", saved}}}}, token).status, 200);
    EXPECT_EQ(workspace().at("name").as_string(), "New");

    // Null for both ids in "from" means the request belongs to no collection. The saved workspace
    // never mentions d1, so the move can succeed only if the server kept it.
    const json::value move = {{"type", "move_request"},
                              {"request_id", "d1"},
                              {"from", {{"collection_id", nullptr}, {"folder_id", nullptr}}},
                              {"to", {{"collection_id", "c"}, {"folder_id", nullptr}}},
                              {"order", 0}};
    const auto moved = post(port(), "/commit_user_set", {{"changes", {move}}}, token);
    ASSERT_EQ(moved.status, 200) << json::serialize(moved.envelope);
    EXPECT_TRUE(moved.data().at("results").at(0).at("success").as_bool()) << json::serialize(moved.envelope);
    EXPECT_EQ(workspace().at("collections").at(0).at("requests").at(0).at("name").as_string(), "Loose");
}

TEST_P(WorkspaceLimits, TheServerNamesTheWorkspaceAndRefusesUnsendableRequests) {
    const auto own_id = std::string(workspace().at("id").as_string());
    const json::value foreign = {{"id", "someone-elses-workspace"}, {"name", "Mine"}};
    ASSERT_EQ(post(port(), "/save_user_set", {{"payload", {{"workspace", foreign}}}}, token).status, 200);
    EXPECT_EQ(workspace().at("id").as_string(), own_id);
    // The new name shows that the save took effect, so the unchanged id means the foreign one was
    // ignored and not that the whole save was dropped.
    EXPECT_EQ(workspace().at("name").as_string(), "Mine");

    struct Case {
        json::value request;
        std::string message;
    };
    // A space in the method would split the request line, and a line break in a header value would
    // start a further header. The messages give the full path to the bad field.
    const Case cases[] = {
        {{{"id", "r"}, {"method", "GET id"}},
         "payload.workspace.collections[0].requests[0].method must be an HTTP method (letters, digits and "
         "!#$%&'*+-.^_`|~)"},
        {{{"id", "r"}, {"headers", {{{"key", "X-A"}, {"value", "1\r\nInjected: yes"}, {"enabled", true}}}}},
         "payload.workspace.collections[0].requests[0].headers[0].value must not contain CR, LF or NUL"},
    };
    for (const auto& test : cases) {
        const json::value document = {{"collections", {{{"id", "c"}, {"name", "C"}, {"requests", {test.request}}}}}};
        const auto answer = post(port(), "/save_user_set", {{"payload", {{"workspace", document}}}}, token);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.envelope.at("msg").as_string(), test.message);
    }
    // Neither refused document carries a name, so the one from the accepted save must still be
    // there.
    EXPECT_EQ(workspace().at("name").as_string(), "Mine");
}

// TEST_P bodies run only for the parameters their suite is instantiated with, so a new test in
// this fixture needs no line of its own here.
CORVANE_ON_BOTH_DATABASES(WorkspaceLimits);

}  // namespace
}  // namespace corvane::testing
