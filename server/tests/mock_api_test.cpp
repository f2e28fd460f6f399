/*
 * Drives a running server over HTTP on both databases: the calls that edit a user's mock server,
 * and the paths under /m/ that answer for it. A typical test creates a mock server, changes its
 * endpoints with the user's token, then asks the responder, without a token, what it now says. The
 * guid from /create_mock ties these together, so creation comes first. Tests that restart the
 * process or run a second one on the same storage show what is persisted and not just held in
 * memory. Two tests also write an older row form straight into the database.
 */
#include <boost/json.hpp>
#include <chrono>
#include <functional>
#include <thread>

#include "store/postgres/postgres_connection.hpp"
#include "store/sqlite/sqlite_connection.hpp"
#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;
using boost::beast::http::verb;

// Gives each test one signed-up user, whose token call_api sends. Tests reach the process, the
// mail sink and the database through the members server, sink and storage, and some replace server
// halfway through.
class MockApi : public ServerTest {
protected:
    // Holds the scheme and the access token together, so it can be passed to the request helpers
    // as it is.
    std::string token;

    void SetUp() override {
        ServerTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // sign-up would go on with a fixture that was not set up.
        if (IsSkipped()) return;
        token = "Bearer " + sign_up(port(), *sink, "mocker@example.test").access_token;
    }

    // Reads port() at each call, so it goes on working after a test has replaced the server by one
    // on another port.
    ApiAnswer call_api(const std::string& path, const json::value& body) { return post(port(), path, body, token); }

    // The path of a mock URL ("http://host:port/m/<guid>" → "/m/<guid>").
    static std::string path_of(std::string_view url) { return std::string(url.substr(url.find("/m/"))); }
};

TEST_P(MockApi, CreateListAndReadOneServerPerUser) {
    // The name is trimmed before it is stored, so "  Shop  " comes back as "Shop".
    const auto created = call_api("/create_mock", {{"name", "  Shop  "}});
    ASSERT_EQ(created.status, 200) << json::serialize(created.envelope);
    const auto guid = created.text("guid");
    EXPECT_EQ(created.text("name"), "Shop");
    EXPECT_EQ(created.text("url"), created.text("mock_url"));
    // The server was asked for port 0: the URL names the port it really listens on.
    EXPECT_EQ(created.text("url"), "http://127.0.0.1:" + std::to_string(port()) + "/m/" + guid);
    EXPECT_FALSE(created.data().at("examples").as_array().empty());
    EXPECT_EQ(created.data().at("http_code").as_int64(), 200);

    const auto second = call_api("/create_mock", {{"name", "Another"}});
    EXPECT_EQ(second.status, 409);
    EXPECT_EQ(second.envelope.at("msg").as_string(), "Only one mock server is supported.");
    // This user already has a mock server, yet a blank name gives 400 and not 409: the name is
    // checked before the limit of one.
    EXPECT_EQ(call_api("/create_mock", {{"name", "  "}}).status, 400);

    const auto listed = call_api("/get_mocks", json::object{});
    ASSERT_EQ(listed.status, 200);
    const auto& mocks = listed.data().at("mocks").as_array();
    ASSERT_EQ(mocks.size(), 1U);
    for (const auto* member : {"guid", "name", "url", "created_at", "last_update"})
        EXPECT_TRUE(mocks[0].at(member).is_string()) << member;
    EXPECT_EQ(mocks[0].at("created_at").as_string().size(), 24U);

    const auto read = call_api("/get_mock", {{"guid", guid}});
    ASSERT_EQ(read.status, 200);
    EXPECT_TRUE(read.data().at("found").as_bool());
    const auto& doc = read.data().at("mock").at("doc");
    EXPECT_EQ(doc.at("name").as_string(), "Shop");
    // Nothing has been saved yet, so these are the built-in examples. They carry no guid, which
    // leaves nothing to name them by in an update or a removal.
    for (const auto& item : doc.at("items").as_array()) {
        EXPECT_TRUE(item.at("readonly").as_bool());
        EXPECT_FALSE(item.as_object().contains("guid"));
    }

    // Another user's guid reads as not found, and a stranger cannot change it.
    const auto stranger = "Bearer " + sign_up(port(), *sink, "stranger@example.test").access_token;
    EXPECT_FALSE(post(port(), "/get_mock", {{"guid", guid}}, stranger).data().at("found").as_bool());
    EXPECT_EQ(post(port(), "/update_mock", {{"guid", guid}, {"name", "Mine"}}, stranger).status, 404);
    EXPECT_EQ(post(port(), "/save_mock_item", {{"guid", guid}, {"endpoint", "x"}}, stranger).status, 404);
    // No token is passed here, so the call is refused with 401 instead of returning an empty list.
    EXPECT_EQ(post(port(), "/get_mocks", json::object{}).status, 401);
}

TEST_P(MockApi, ResponderAnswersExactlyAndFollowsEveryChange) {
    const auto guid = call_api("/create_mock", {{"name", "Shop"}}).text("guid");
    // The path is taken from the listed URL and not built from the guid, so the requests below go
    // where a client would be sent.
    const auto mock_path =
        path_of(call_api("/get_mocks", json::object{}).data().at("mocks").at(0).at("url").as_string());

    const auto saved = call_api("/save_mock_item", {{"guid", guid},
                                                    {"name", "Order"},
                                                    {"method", "POST"},
                                                    {"endpoint", "/orders/7"},
                                                    {"status_code", 201},
                                                    {"content_type", "application/vnd.shop+json"},
                                                    {"headers", {{"X-Shop", "yes"}, {"Cache-Control", "no-store"}}},
                                                    {"body", {{"id", 7}, {"items", json::array{"a", "ü"}}}}});
    ASSERT_EQ(saved.status, 200) << json::serialize(saved.envelope);
    EXPECT_TRUE(saved.data().at("saved").as_bool());
    const auto item = saved.text("mock_item_guid");
    EXPECT_TRUE(saved.text("url").ends_with(mock_path + "/orders/7"));

    // The query string takes no part in finding the endpoint. The Origin header makes this a
    // cross-origin call, which the answer must allow for any origin.
    auto answer = send_request(port(), verb::post, mock_path + "/orders/7?ignored=1", "{}",
                               {{"Origin", "http://elsewhere.test"}});
    EXPECT_EQ(answer.result_int(), 201);
    EXPECT_EQ(answer[boost::beast::http::field::content_type], "application/vnd.shop+json");
    EXPECT_EQ(answer["X-Shop"], "yes");
    EXPECT_EQ(answer[boost::beast::http::field::cache_control], "no-store");
    EXPECT_EQ(answer[boost::beast::http::field::access_control_allow_origin], "*");
    // The body was saved as a JSON value, so it goes out serialized again: no spaces, members in
    // the order they were given, and ü as UTF-8 and not as an escape.
    EXPECT_EQ(answer.body(), R"({"id":7,"items":["a","ü"]})");

    // The endpoint is stored for POST, and no one is stored for OPTIONS. The responder answers the
    // preflight itself, with 204 in place of the endpoint's 201, and repeats the header names the
    // browser asked for.
    const auto preflight = send_request(port(), verb::options, mock_path + "/orders/7", "",
                                        {{"Origin", "http://elsewhere.test"},
                                         {"Access-Control-Request-Method", "POST"},
                                         {"Access-Control-Request-Headers", "content-type"}});
    EXPECT_EQ(preflight.result_int(), 204);
    EXPECT_EQ(preflight[boost::beast::http::field::access_control_allow_origin], "*");
    EXPECT_EQ(preflight[boost::beast::http::field::access_control_allow_headers], "content-type");

    // A text body goes out as its text.
    const auto updated = call_api("/update_mock_item", {{"guid", guid},
                                                        {"item_guid", item},
                                                        {"enabled", true},
                                                        {"name", "Order"},
                                                        {"method", "POST"},
                                                        {"endpoint", "orders/7"},
                                                        {"status_code", 202},
                                                        {"content_type", "text/plain"},
                                                        {"headers", json::object{}},
                                                        {"body", "plain\ntext"}});
    ASSERT_EQ(updated.status, 200) << json::serialize(updated.envelope);
    EXPECT_TRUE(updated.data().at("updated").as_bool());
    // The update wrote the path as "orders/7" where the save had "/orders/7". Both name the same
    // path, so the leading slash does not count.
    answer = send_request(port(), verb::post, mock_path + "/orders/7");
    EXPECT_EQ(answer.result_int(), 202);
    EXPECT_EQ(answer.body(), "plain\ntext");

    ASSERT_EQ(
        call_api(
            "/update_mock_item",
            {{"guid", guid}, {"item_guid", item}, {"enabled", false}, {"endpoint", "orders/7"}, {"method", "POST"}})
            .status,
        200);
    answer = send_request(port(), verb::post, mock_path + "/orders/7");
    // A disabled endpoint answers like one that does not exist, with an error in JSON, though it
    // stays stored and can still be removed by its guid below.
    EXPECT_EQ(answer.result_int(), 404);
    EXPECT_TRUE(json::parse(answer.body()).at("error").is_string());
    EXPECT_EQ(send_request(port(), verb::get, mock_path + "/hello").result_int(), 200);  // a built-in example
    EXPECT_EQ(send_request(port(), verb::get, "/m/unknown-guid/hello").result_int(), 404);

    const auto removed = call_api("/remove_mock_item", {{"guid", guid}, {"mock_item_guid", item}});
    ASSERT_EQ(removed.status, 200);
    EXPECT_TRUE(removed.data().at("removed").as_bool());
    EXPECT_TRUE(removed.data().at("deleted").as_bool());
    // Removing the same guid twice is an error the second time: callers get 404 and not a repeated
    // success.
    EXPECT_EQ(call_api("/remove_mock_item", {{"guid", guid}, {"mock_item_guid", item}}).status, 404);

    // Mocks outlive a restart of the server: the table is loaded again from the database.
    server.reset();
    server = std::make_unique<ServerProcess>(*storage, std::vector<std::string>{"--smtp-url", sink->url()});
    // The saved endpoint is gone by now, so a built-in example is asked. An unknown guid gives
    // 404, hence a 200 here means that the mock server itself was loaded.
    EXPECT_EQ(send_request(port(), verb::get, mock_path + "/hello").result_int(), 200);
}

// Each change is written as the rows of the endpoints it touches and republished at once: the
// responder answers the change right after the call, and every endpoint left alone as before.
TEST_P(MockApi, AChangeIsAnsweredAtOnceAndLeavesTheOtherEndpointsAsTheyWere) {
    const auto guid = call_api("/create_mock", {{"name", "Rows"}}).text("guid");
    const auto mock_path = "/m/" + guid;
    // Each body is the endpoint's own name, so the text of an answer tells which endpoint gave it.
    json::array items;
    for (const auto* name : {"a", "b", "c"})
        items.push_back({{"name", name}, {"endpoint", std::string("items/") + name}, {"body", name}});
    const auto added = call_api("/save_mock_item", {{"guid", guid}, {"items", items}});
    ASSERT_EQ(added.status, 200) << json::serialize(added.envelope);
    // The guids come back in the order the items were sent, which guid_of relies on: 0 is a, 1 is
    // b and 2 is c. The reference points into added, which therefore has to stay alive while the
    // steps run.
    const auto& guids = added.data().at("mock_item_guids").as_array();
    const auto guid_of = [&](int index) { return std::string(guids.at(index).as_string()); };
    // Folds a status other than 200 into the returned text, so that one string comparison covers
    // both outcomes: a removed endpoint reads as "status 404".
    const auto body_at = [&](const std::string& path) {
        const auto answer = send_request(port(), verb::get, mock_path + "/" + path);
        return answer.result_int() == 200 ? answer.body() : "status " + std::to_string(answer.result_int());
    };
    // Lists the endpoint names in stored order through /get_mock. Together with body_at this
    // checks both views of a change, the one the editor reads and the one the responder answers
    // from.
    const auto names = [&] {
        const auto answer = call_api("/get_mock", {{"guid", guid}});
        std::vector<std::string> names;
        for (const auto& item : answer.data().at("mock").at("doc").at("items").as_array())
            names.emplace_back(item.at("name").as_string());
        return names;
    };
    // The examples stand before the user's endpoints in the list, in this order, so after the
    // first step seven names are expected: these four, then a, b and c.
    const std::vector<std::string> examples{"Hello", "List users", "Get user", "Create user"};
    const auto with_examples = [&](std::vector<std::string> mine) {
        mine.insert(mine.begin(), examples.begin(), examples.end());
        return mine;
    };

    // One change with what must hold after it. The steps run in order on the same mock server, so
    // each expectation builds on the changes before it and a step cannot be moved or dropped
    // alone.
    struct Step {
        const char* what;
        std::function<ApiAnswer()> change;
        std::vector<std::pair<std::string, std::string>> answers;  // path → body, or "status 404"
        std::vector<std::string> names;
    };
    const std::vector<Step> steps = {
        {"update b",
         [&] {
             // The update must keep b in its place: stored as a new row at the end, it would be
             // listed after c and the names would differ.
             return call_api("/update_mock_item", {{"guid", guid},
                                                   {"item_guid", guid_of(1)},
                                                   {"enabled", true},
                                                   {"name", "b"},
                                                   {"endpoint", "items/b"},
                                                   {"body", "b2"}});
         },
         {{"items/a", "a"}, {"items/b", "b2"}, {"items/c", "c"}},
         {"a", "b", "c"}},
        {"remove a",
         [&] {
             return call_api("/remove_mock_item", {{"guid", guid}, {"mock_item_guid", guid_of(0)}});
         },
         {{"items/a", "status 404"}, {"items/b", "b2"}, {"items/c", "c"}},
         {"b", "c"}},
        // A second endpoint on c's method and path: the first one stored still wins.
        {"add d on c's path",
         [&] {
             // The answer for items/c stays "c" although d is now listed too, so a shadowed
             // endpoint is stored and shown but does not answer.
             return call_api("/save_mock_item",
                             {{"guid", guid}, {"name", "d"}, {"endpoint", "items/c"}, {"body", "d"}});
         },
         {{"items/b", "b2"}, {"items/c", "c"}},
         {"b", "c", "d"}},
        {"remove c",
         [&] {
             // guid_of(2) still means c, because the guids were kept from the first save and do
             // not shift when a is removed. With c gone, d takes over the path it had been waiting
             // on.
             return call_api("/remove_mock_item", {{"guid", guid}, {"mock_item_guid", guid_of(2)}});
         },
         {{"items/b", "b2"}, {"items/c", "d"}},
         {"b", "d"}},
        {"add e",
         [&] {
             return call_api("/save_mock_item",
                             {{"guid", guid}, {"name", "e"}, {"endpoint", "items/e"}, {"body", "e"}});
         },
         {{"items/b", "b2"}, {"items/c", "d"}, {"items/e", "e"}},
         {"b", "d", "e"}},
    };
    for (const auto& step : steps) {
        const auto answer = step.change();
        ASSERT_EQ(answer.status, 200) << step.what << ": " << json::serialize(answer.envelope);
        // The responder is asked once, with no waiting or retry, so a change that was published
        // later than its own reply would fail here.
        for (const auto& [path, body] : step.answers) EXPECT_EQ(body_at(path), body) << step.what << ": " << path;
        EXPECT_EQ(names(), with_examples(step.names)) << step.what;
    }

    // What a restarted server reads from the database is what was answered before (but for the
    // URLs: it listens on another port).
    const auto endpoints_read = [&] {
        const auto answer = call_api("/get_mock", {{"guid", guid}});
        // A copy, not a reference: the URLs are erased from it, and it has to outlive the answer
        // it was taken from.
        auto items = answer.data().at("mock").at("doc").at("items").as_array();
        for (auto& item : items) item.as_object().erase("url");
        return items;
    };
    const auto before = endpoints_read();
    // The old server is released before the new one is made. A plain assignment would construct
    // the new process first, and for a while both would run on the same database.
    server.reset();
    server = std::make_unique<ServerProcess>(*storage, std::vector<std::string>{"--smtp-url", sink->url()});
    EXPECT_EQ(endpoints_read(), before);
    // d answered here only after c was removed, so this shows that the removal and the order of
    // the rows were both persisted.
    EXPECT_EQ(body_at("items/c"), "d");

    // A mock server stored by an older server keeps its endpoints in one list; its first write
    // gives them rows, in their order, which a restarted server reads.
    const auto older = R"([{"guid": "o1", "name": "o1", "endpoint": "o/1", "body": 1, "enabled": true},
                           {"guid": "o2", "name": "o2", "endpoint": "o/2", "body": 2, "enabled": true}])";
    // Puts the stored mock server back into list form: items holds the endpoints and
    // endpoints_in_rows is 0. The version goes up by one so that the row counts as newer than what
    // was published before.
    const auto* older_form =
        "UPDATE mock_servers SET items = $1, endpoints_in_rows = 0, version = version + 1 WHERE guid = $2";
    // The write goes around the server, through the connection class of the backend under test;
    // the same statement with $1 and $2 serves both. Each connection is a temporary, gone at the
    // end of its statement and so before the server is asked again.
    if (GetParam() == Backend::sqlite)
        store::SqliteConnection(storage->data_dir() + "/corvane.sqlite3").run(older_form, {older, guid});
    else
        store::PostgresConnection(storage->database_url()).run(older_form, {older, guid});
    // The built-in examples are missing because they are stored with the other endpoints and not
    // added on reading, and the list just written does not hold them.
    EXPECT_EQ(names(), (std::vector<std::string>{"o1", "o2"}));
    // This save must carry o1 and o2 over into rows as well. If it wrote o3 alone, the restarted
    // server below would have lost the two older endpoints.
    ASSERT_EQ(call_api("/save_mock_item", {{"guid", guid}, {"name", "o3"}, {"endpoint", "o/3"}}).status, 200);
    server.reset();
    server = std::make_unique<ServerProcess>(*storage, std::vector<std::string>{"--smtp-url", sink->url()});
    EXPECT_EQ(names(), (std::vector<std::string>{"o1", "o2", "o3"}));
    EXPECT_EQ(body_at("o/2"), "2");
    // d answered here before the list was written. Its old row must not come back once the mock
    // server is kept in rows again.
    EXPECT_EQ(body_at("items/c"), "status 404");
}

TEST_P(MockApi, AnotherServerOnTheSameDatabaseFollowsTheChanges) {
    const auto guid = call_api("/create_mock", {{"name", "Shared"}}).text("guid");
    // Started before any endpoint is saved, and never sent a change itself, so what it answers
    // later has to come from the database.
    const ServerProcess other(*storage, {"--smtp-url", sink->url()});
    // What the other process answers once its periodic refresh has seen the database (a few seconds at most).
    const auto answer_of_other = [&](const std::string& expected) {
        // Asks up to 100 times with 100 ms between attempts, about ten seconds in all, and stops
        // at the first match. When time runs out it returns the last answer, so a failed
        // comparison shows what the other server was still saying.
        std::string body;
        for (int attempt = 0; attempt < 100 && body != expected; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto answer = send_request(other.port(), verb::get, "/m/" + guid + "/shared");
            body = answer.result_int() == 200 ? answer.body() : "status " + std::to_string(answer.result_int());
        }
        return body;
    };
    EXPECT_EQ(answer_of_other("status 404"), "status 404");

    const auto saved = call_api("/save_mock_item", {{"guid", guid}, {"endpoint", "shared"}, {"body", "first"}});
    ASSERT_EQ(saved.status, 200) << json::serialize(saved.envelope);
    EXPECT_EQ(answer_of_other("first"), "first");
    ASSERT_EQ(call_api("/update_mock_item", {{"guid", guid},
                                             {"item_guid", saved.text("mock_item_guid")},
                                             {"enabled", true},
                                             {"endpoint", "shared"},
                                             {"body", "second"}})
                  .status,
              200);
    // An update has to travel too: a refresh that noticed new endpoints but not changed ones would
    // keep answering "first" until the attempts ran out.
    EXPECT_EQ(answer_of_other("second"), "second");
}

TEST_P(MockApi, BulkImportRenameCheckAndExportAsCollection) {
    const auto guid = call_api("/create_mock", {{"name", "My API!"}}).text("guid");
    const auto bad = call_api("/save_mock_item",
                              {{"guid", guid}, {"items", json::parse(R"([{"endpoint": "a"}, {"method": "GET"}])")}});
    EXPECT_EQ(bad.status, 400);
    // The index counts from zero: the first item is valid, and the second has a method but no
    // endpoint.
    EXPECT_EQ(bad.envelope.at("msg").as_string(), "items[1]: endpoint is required");
    const auto imported = call_api(
        "/save_mock_item", {{"guid", guid}, {"mock_name", "Ignored"}, {"items", json::parse(R"([{"endpoint": "only"},
                                                           {"name": "Teapot", "method": "HEAD", "endpoint": "tea", "status_code": 418}])")}});
    ASSERT_EQ(imported.status, 200) << json::serialize(imported.envelope);
    EXPECT_TRUE(imported.data().at("saved").as_bool());
    const auto items = call_api("/get_mock", {{"guid", guid}}).data().at("mock").at("doc").at("items").as_array();
    // Imported endpoints go to the end of the list in the order sent, so "only" is second to last
    // and Teapot is last.
    const auto& only = items.at(items.size() - 2);
    EXPECT_EQ(only.at("method").as_string(), "GET");
    EXPECT_EQ(only.at("status_code").as_int64(), 200);
    EXPECT_EQ(only.at("content_type").as_string(), "application/json");
    // The defaults cover method, status and content type, but a body that was not given stays
    // absent and does not turn into null.
    EXPECT_FALSE(only.as_object().contains("body"));

    EXPECT_EQ(call_api("/save_mock_item", {{"guid", guid}, {"endpoint", "x"}, {"status_code", 600}}).status, 400);
    EXPECT_EQ(
        call_api("/save_mock_item", {{"guid", guid}, {"endpoint", "x"}, {"headers", {{"X", "a\r\nb: c"}}}}).status,
        400);

    ASSERT_EQ(call_api("/update_mock", {{"guid", guid}, {"name", " My API! "}}).status, 200);
    const auto exported = call_api("/create_collection_from_mock", {{"guid", guid}, {"name", "From mock"}});
    ASSERT_EQ(exported.status, 200) << json::serialize(exported.envelope);
    const auto workspace = get(port(), "/get_user_set", token).data().at("workspace");
    const auto& collection = workspace.at("collections").as_array().back();
    EXPECT_EQ(collection.at("name").as_string(), "From mock");
    EXPECT_EQ(collection.at("id"), exported.data().at("collection_guid"));
    // The variable is named after the mock server and not after the collection: "My API!" gives
    // My_API_url, with neither the space nor the exclamation mark left in it.
    EXPECT_EQ(collection.at("variables").at(0).at("key").as_string(), "My_API_url");
    EXPECT_TRUE(collection.at("variables").at(0).at("value").as_string().ends_with("/m/" + guid));
    const auto& requests = collection.at("requests").as_array();
    // Each endpoint becomes one request, the built-in examples included, and the order is kept,
    // which makes Teapot the last request too. The requests reach the mock server through the
    // variable, so its address is held in one place.
    EXPECT_EQ(requests.size(), items.size());
    EXPECT_EQ(requests.back().at("url").as_string(), "{{My_API_url}}/tea");
    EXPECT_EQ(requests.back().at("method").as_string(), "HEAD");
    EXPECT_EQ(requests.back().at("name").as_string(), "Teapot") << json::serialize(items);
}

TEST_P(MockApi, AnUpdateWithoutADescriptionKeepsTheStoredOne) {
    const auto guid = call_api("/create_mock", {{"name", "Notes"}}).text("guid");
    const auto item =
        call_api("/save_mock_item", {{"guid", guid}, {"endpoint", "notes"}, {"description", "Kept by the server"}})
            .text("mock_item_guid");
    // Returns the description as JSON text, so a stored string keeps its quotes and cannot be
    // confused with the plain words "none" and "no endpoint". The guid is tested for first because
    // the built-in examples have none, and at() would throw on them.
    const auto description = [&]() -> std::string {
        const auto read = call_api("/get_mock", {{"guid", guid}});
        for (const auto& endpoint : read.data().at("mock").at("doc").at("items").as_array())
            if (endpoint.as_object().contains("guid") && endpoint.at("guid").as_string() == item)
                return endpoint.as_object().contains("description") ? json::serialize(endpoint.at("description"))
                                                                    : "none";
        return "no endpoint";
    };
    // Adds the fields that stay the same in each update, so that a call shows just what it
    // changes. The description is left out unless the caller gives one.
    const auto update = [&](json::object fields) {
        fields.insert({{"guid", guid}, {"item_guid", item}, {"enabled", true}, {"endpoint", "notes"}});
        return call_api("/update_mock_item", fields).status;
    };
    ASSERT_EQ(description(), R"("Kept by the server")");
    ASSERT_EQ(update({{"status_code", 201}}), 200);  // what the screens send: no description
    EXPECT_EQ(description(), R"("Kept by the server")");
    ASSERT_EQ(update({{"description", "Replaced"}}), 200);
    EXPECT_EQ(description(), R"("Replaced")");
}

TEST_P(MockApi, PromptForTheWizard) {
    const auto prompt = call_api("/get_prompt_to_mock", {{"prompt_type", "web_page"}});
    ASSERT_EQ(prompt.status, 200);
    // The quoted "items" is the key under which /save_mock_item takes several endpoints, so the
    // prompt has to ask for that shape.
    EXPECT_NE(prompt.text("prompt").find("\"items\""), std::string::npos);
    EXPECT_EQ(call_api("/get_prompt_to_mock", {{"prompt_type", "other"}}).status, 400);
}

TEST_P(MockApi, RefusesWhatAMockMustNotAnswerAndAnswersInASandbox) {
    const auto guid = call_api("/create_mock", {{"name", "Policy"}}).text("guid");
    struct Case {
        json::object fields;
        std::string message;
    };
    // Header names are refused in whatever case they are written, and the message repeats the name
    // as it was given. 101 and 103 are 1xx statuses, not a complete answer. 1e300 is far beyond a
    // 64-bit integer, and converting it before checking the range would be undefined behaviour in
    // C++.
    const Case cases[] = {
        {{{"endpoint", "a"}, {"headers", {{"Set-Cookie", "session=1; Path=/"}}}},
         R"(invalid header: the header "Set-Cookie" cannot be set by a mock)"},
        {{{"endpoint", "a"}, {"headers", {{"service-worker-allowed", "/"}}}},
         R"(invalid header: the header "service-worker-allowed" cannot be set by a mock)"},
        {{{"endpoint", "a"}, {"headers", {{"Access-Control-Allow-Origin", "http://evil.test"}}}},
         R"(invalid header: the header "Access-Control-Allow-Origin" cannot be set by a mock)"},
        {{{"endpoint", "a"}, {"headers", {{"X-A", "1\r\nSet-Cookie: a=1"}}}},
         R"(invalid header: the header "X-A" must not contain CR, LF or NUL)"},
        {{{"endpoint", "a"}, {"status_code", 101}}, "status_code must be a whole number from 200 to 599"},
        {{{"endpoint", "a"}, {"status_code", 103}}, "status_code must be a whole number from 200 to 599"},
        {{{"endpoint", "a"}, {"status_code", 1e300}}, "status_code must be a whole number from 200 to 599"},
        {{{"endpoint", "a\r\nb"}}, "endpoint must not contain CR, LF or NUL"},
        {{{"endpoint", "a"}, {"method", "GET id"}}, "method must be an HTTP method"},
    };
    for (const auto& test : cases) {
        // The guid goes into a copy because it belongs to the call and not to the endpoint: the
        // bulk form below sends test.fields unchanged, with the guid beside the list.
        auto fields = test.fields;
        fields["guid"] = guid;
        const auto answer = call_api("/save_mock_item", fields);
        EXPECT_EQ(answer.status, 400) << json::serialize(fields);
        EXPECT_EQ(answer.envelope.at("msg").as_string(), test.message);
        // The import of several endpoints checks each the same way.
        const auto imported = call_api("/save_mock_item", {{"guid", guid}, {"items", {test.fields}}});
        EXPECT_EQ(imported.status, 400);
        EXPECT_EQ(imported.envelope.at("msg").as_string(), "items[0]: " + test.message);
    }

    const auto mock_path = "/m/" + guid;
    // Saving a body with these statuses is accepted, but HTTP allows no content in a 204 or a 304,
    // so the body must be dropped when the answer is sent.
    for (const auto& [endpoint, status] : {std::pair{"gone", 204}, std::pair{"same", 304}})
        ASSERT_EQ(call_api("/save_mock_item",
                           {{"guid", guid}, {"endpoint", endpoint}, {"status_code", status}, {"body", "dropped"}})
                      .status,
                  200);
    ASSERT_EQ(
        call_api(
            "/save_mock_item",
            {{"guid", guid}, {"endpoint", "users/ada lovelace"}, {"content_type", "text/html"}, {"body", "<p>Ada</p>"}})
            .status,
        200);
    // The two bytes are é in UTF-8, stored here without escapes. A request for caf%C3%A9 decodes
    // to the same bytes and so finds this endpoint.
    ASSERT_EQ(call_api("/save_mock_item", {{"guid", guid}, {"endpoint", "caf\xC3\xA9"}, {"body", "cafe"}}).status, 200);
    for (const auto* target : {"/gone", "/same"}) {
        const auto answer = send_request(port(), verb::get, mock_path + target);
        EXPECT_EQ(answer.result_int(), std::string_view{target} == "/gone" ? 204U : 304U);
        EXPECT_TRUE(answer.body().empty());
    }
    // A browser sends these paths percent-encoded.
    for (const auto* target : {"/users/ada%20lovelace", "//users/ada%20lovelace", "/caf%C3%A9"}) {
        const auto answer = send_request(port(), verb::get, mock_path + target);
        EXPECT_EQ(answer.result_int(), 200) << target;
        // With the sandbox policy a browser gives the page an opaque origin and runs no scripts in
        // it, so the HTML saved above is not shown as a page of the server's own origin. nosniff
        // keeps the browser to the declared content type.
        EXPECT_EQ(answer["Content-Security-Policy"], "sandbox") << target;
        EXPECT_EQ(answer["X-Content-Type-Options"], "nosniff") << target;
    }
    // The 404 for a path with no endpoint carries the policy too, not just the answers a user has
    // configured.
    EXPECT_EQ(send_request(port(), verb::get, mock_path + "/nothing")["Content-Security-Policy"], "sandbox");
}

TEST_P(MockApi, DeepBodiesAndHugeNumbersNeverLoseTheEndpoints) {
    const auto guid = call_api("/create_mock", {{"name", "Deep"}}).text("guid");
    json::value deep = "bottom";
    // Each pass wraps the value in one more array. Forty levels exceed the 32 that Boost.JSON
    // parses by default, so any step that read the body back with the default options would fail.
    for (int level = 0; level < 40; ++level) deep = json::array{deep};
    const auto saved = call_api("/save_mock_item", {{"guid", guid}, {"endpoint", "deep"}, {"body", deep}});
    ASSERT_EQ(saved.status, 200) << json::serialize(saved.envelope);
    const auto endpoints = [&] {
        return call_api("/get_mock", {{"guid", guid}}).data().at("mock").at("doc").at("items").as_array().size();
    };
    const auto count = endpoints();
    EXPECT_EQ(count, 5U);  // four built-in examples and the deep one
    EXPECT_EQ(send_request(port(), verb::get, "/m/" + guid + "/deep").body(), json::serialize(deep));

    // Sent as raw text because 1e400 is beyond the range of a double, about 1.8e308, and could not
    // be built as a JSON value and serialized again.
    const auto huge = post_text(port(), "/save_mock_item",
                                R"({"guid": ")" + guid + R"(", "endpoint": "huge", "body": {"n": 1e400}})", token);
    EXPECT_EQ(huge.status, 400);
    // A body as deep as a request may carry is one level deeper once stored, and refused.
    const auto at_limit = R"({"guid": ")" + guid + R"(", "endpoint": "limit", "body": )" + std::string(319, '[') +
                          std::string(319, ']') + "}";
    // The 319 arrays and the object around them make 320 levels in the request.
    const auto refused = post_text(port(), "/save_mock_item", at_limit, token);
    EXPECT_EQ(refused.status, 400) << json::serialize(refused.envelope);
    // Neither refused save may leave anything behind: the count is still the one taken before
    // them.
    EXPECT_EQ(endpoints(), count);

    // Endpoints stored by an older server (as one list) with a number written back as Infinity
    // are read, the number as null, and kept by the next save.
    const auto broken = R"([{"guid": "old", "endpoint": "old", "body": {"n": Infinity}, "enabled": true}])";
    const auto* older_form =
        "UPDATE mock_servers SET items = $1, endpoints_in_rows = 0, version = version + 1 WHERE guid = $2";
    if (GetParam() == Backend::sqlite) {
        // The connection lives in this block alone, so it is closed before the server is asked to
        // read what was written.
        store::SqliteConnection database(storage->data_dir() + "/corvane.sqlite3");
        database.run(older_form, {broken, guid});
    } else {
        store::PostgresConnection database(storage->database_url());
        database.run(older_form, {broken, guid});
    }
    const auto read = call_api("/get_mock", {{"guid", guid}}).data().at("mock").at("doc").at("items");
    ASSERT_EQ(read.as_array().size(), 1U);
    EXPECT_TRUE(read.at(0).at("body").at("n").is_null());
    ASSERT_EQ(call_api("/save_mock_item", {{"guid", guid}, {"endpoint", "new"}}).status, 200);
    // "old" and "new": the save keeps the endpoint whose number could not be read, where dropping
    // the whole unreadable list would leave just one.
    EXPECT_EQ(endpoints(), 2U);
}

// TEST_P defines tests without running them. This line supplies the backends, and GetParam()
// returns the current one where a test has to open the database itself.
CORVANE_ON_BOTH_DATABASES(MockApi);

}  // namespace
}  // namespace corvane::testing
