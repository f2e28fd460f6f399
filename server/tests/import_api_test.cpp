/*
 * Uploads Postman files and a browser recording to the server, then reads the workspace back to
 * see what was stored. The fixture signs up one account, and its token serves both the imports and
 * the reading. Refused files are checked by status and message, and the workspace must stay empty
 * after them.
 */
#include <boost/json.hpp>

#include "fixture_files.hpp"
#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;
using boost::beast::http::verb;

class ImportApi : public ServerTest {
protected:
    std::string token;

    // Low enough that the 300002-byte upload below goes over it, while the fixture files still
    // fit.
    [[nodiscard]] std::vector<std::string> server_args() const override { return {"--import-limit", "200000"}; }

    void SetUp() override {
        ServerTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so this one has to stop by
        // itself before it tries to sign up.
        if (IsSkipped()) return;
        token = "Bearer " + sign_up(port(), *sink, "importer@example.test").access_token;
    }

    // POST /import_postman_file as the web app sends it: one file part "postman_file".
    ApiAnswer upload(const std::string& content, const std::string& part = "postman_file",
                     const std::string& authorization = "use-token") {
        const std::string boundary = "----corvane-test-boundary";
        // The multipart body is written by hand. A delimiter is two hyphens plus the boundary, the
        // last one has two more at its end, and the line break before it belongs to the delimiter
        // and not to the file.
        const auto body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + part +
                          "\"; filename=\"c.json\"\r\nContent-Type: application/json\r\n\r\n" + content + "\r\n--" +
                          boundary + "--\r\n";
        std::vector<std::pair<std::string, std::string>> headers{
            {"Content-Type", "multipart/form-data; boundary=" + boundary}, {"Application-Id", application_id}};
        // A default argument cannot read the token member, so the word "use-token" stands for it.
        // An empty string sends no Authorization header at all.
        if (!authorization.empty())
            headers.emplace_back("Authorization", authorization == "use-token" ? token : authorization);
        // send_request takes the full path with /v7 and returns a raw response, so the status and
        // envelope are put together here.
        const auto response = send_request(port(), verb::post, "/v7/import_postman_file", body, headers);
        return {static_cast<int>(response.result_int()), json::parse(response.body()).as_object()};
    }

    json::object workspace() { return get(port(), "/get_user_set", token).data().at("workspace").as_object(); }
};

TEST_P(ImportApi, CollectionAndEnvironmentFilesLandInTheWorkspace) {
    const auto collection = upload(fixture_text("postman/v21_features.postman_collection.json"));
    ASSERT_EQ(collection.status, 200) << json::serialize(collection.envelope);
    const auto environment = upload(fixture_text("postman/staging.postman_environment.json"));
    ASSERT_EQ(environment.status, 200) << json::serialize(environment.envelope);
    const auto again = upload(fixture_text("postman/v20_features.postman_collection.json"));
    ASSERT_EQ(again.status, 200);

    const auto document = workspace();
    const auto& collections = document.at("collections").as_array();
    // The second collection file is added after the first and does not replace it. The environment
    // file sent between them goes to the environments and not to this list.
    ASSERT_EQ(collections.size(), 2U);
    EXPECT_EQ(collections[0].at("name").as_string(), "Shop API");
    // The id returned by the upload is the one stored, so a client can find the new collection by
    // it.
    EXPECT_EQ(collections[0].at("id"), collection.data().at("collection_ids").at(0));
    EXPECT_EQ(collections[0].at("folders").at(0).at("folders").at(0).at("name").as_string(), "Drafts");
    EXPECT_EQ(collections[1].at("name").as_string(), "Legacy API");
    EXPECT_EQ(document.at("environments").at(0).at("name").as_string(), "Staging");
}

TEST_P(ImportApi, RefusalsTheClientTellsApart) {
    // Spaces followed by {} are valid JSON, so size is the only ground for refusing this at 413.
    const auto too_large = upload(std::string(300000, ' ') + "{}");
    EXPECT_EQ(too_large.status, 413);
    const auto not_postman = upload(R"({"hello": "world"})");
    EXPECT_EQ(not_postman.status, 400);
    EXPECT_EQ(not_postman.envelope.at("msg").as_string(), "The file is not a Postman collection or environment.");
    EXPECT_EQ(upload("{broken").envelope.at("msg").as_string(), "The file is not valid JSON.");
    EXPECT_EQ(upload("{}", "other_part").status, 400);
    EXPECT_EQ(upload("{}", "postman_file", "").status, 401);
    // What would leave the workspace unreadable, or make requests no client could send.
    const auto huge = upload(R"({"info": {"name": "x"}, "item": [{"name": "r", "request": {"auth": {"n": 1e400}}}]})");
    // 1e400 is past the largest double, about 1.8e308, so it has no finite value to store.
    EXPECT_EQ(huge.status, 400);
    EXPECT_EQ(huge.envelope.at("msg").as_string(), "The file cannot be imported: a number is too large.");
    // In this raw string \r\n stays a JSON escape and becomes a real line break when parsed. Sent
    // as a header, the value would break in two and add a header Y. The message gives the path to
    // the offending value.
    const auto split = upload(
        R"({"info": {"name": "x"}, "item": [{"name": "r", "request": {"header": [{"key": "X", "value": "1\r\nY: 2"}]}}]})");
    EXPECT_EQ(split.status, 400);
    EXPECT_EQ(split.envelope.at("msg").as_string(),
              "The file cannot be imported: collection.requests[0].headers[0].value must not contain CR, LF or NUL.");
    EXPECT_TRUE(workspace().at("collections").as_array().empty());
}

TEST_P(ImportApi, RecordingBecomesACollectionAndAnEnvironment) {
    const auto recording = json::parse(R"({
        "session_id": "rec_1700000000000", "collection_name": "Shop session", "create_environment": true,
        "host_filter": ["*.shop.test"], "reason": "manual_stop", "started_at": null,
        "ended_at": "2024-01-01T00:00:00.000Z", "source": "chrome_extension",
        "records": [
          {"method": "GET", "url": "https://api.shop.test/items?page=2", "status": 200, "type": "xmlhttprequest",
           "headers": [{"name": "Accept", "value": "application/json"}, {"name": "Cookie", "value": "a=b"}], "body": null},
          {"method": "GET", "url": "https://ads.other.test/pixel", "headers": [], "body": null}]})");
    const auto sent = post(port(), "/send_record", recording, token);
    ASSERT_EQ(sent.status, 200) << json::serialize(sent.envelope);
    const auto document = workspace();
    const auto& collection = document.at("collections").at(0);
    EXPECT_EQ(collection.at("name").as_string(), "Shop session");
    const auto& requests = collection.at("folders").at(0).at("requests").as_array();
    // Two records go in and one comes out: api.shop.test matches *.shop.test, ads.other.test does
    // not.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].at("url").as_string(), "{{api_shop_test_url}}/items?page=2");
    // The record carries Accept and Cookie, and one header is kept.
    EXPECT_EQ(requests[0].at("headers").as_array().size(), 1U);
    EXPECT_EQ(document.at("environments").at(0).at("variables").at(0).at("value").as_string(), "https://api.shop.test");

    // The token is valid here, so the 400 is about records not being a list. The next call has a
    // good body and no token.
    EXPECT_EQ(post(port(), "/send_record", {{"records", "nope"}}, token).status, 400);
    EXPECT_EQ(post(port(), "/send_record", recording).status, 401);
}

CORVANE_ON_BOTH_DATABASES(ImportApi);

}  // namespace
}  // namespace corvane::testing
