/*
 * These tests turn Postman exports into the workspace's own JSON form and compare the result field
 * by field. Larger inputs are read from fixture files, while refusals and odd shapes are written
 * inline. A conversion returns either added collections and environments or an error text, so
 * tests look at the outcome first and then walk down through folders and requests by name.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "fixture_files.hpp"
#include "imports/postman.hpp"

namespace corvane::imports {
namespace {

namespace json = boost::json;
using testing::fixture_text;

// The checks here only record a failure, because the fatal kind cannot be used in a function that
// returns a value. If no collection came out, at(0) throws and ends the test. The returned object
// is a copy and does not depend on the local outcome.
json::object convert_collection(const std::string& fixture) {
    const auto outcome = convert_postman(fixture_text(fixture));
    EXPECT_TRUE(outcome.ok()) << outcome.error;
    EXPECT_EQ(outcome.added.collections.size(), 1U);
    return outcome.added.collections.at(0).as_object();
}

// Returns a reference into the list, so the collection must outlive it. The first match wins. A
// missing name throws, which fails the test with that name in the message.
const json::object& named(const json::value& list, std::string_view name) {
    for (const auto& entry : list.as_array())
        if (entry.at("name").as_string() == name) return entry.as_object();
    throw std::runtime_error("no entry named " + std::string{name});
}

// Builds the shape shared by variables, headers, query parameters and form fields. Comparing
// against it checks order, values and the enabled flag, and an additional field in a row would
// also fail.
json::value rows(std::initializer_list<std::tuple<const char*, const char*, bool>> list) {
    json::array result;
    for (const auto& [key, value, enabled] : list)
        result.push_back({{"key", key}, {"value", value}, {"enabled", enabled}});
    return result;
}

TEST(PostmanImport, V21KeepsFolderNestingVariablesAndQueryRows) {
    const auto collection = convert_collection("postman/v21_features.postman_collection.json");
    EXPECT_EQ(collection.at("name").as_string(), "Shop API");
    // A UUID in its usual text form has 36 characters.
    EXPECT_EQ(collection.at("id").as_string().size(), 36U);
    EXPECT_EQ(collection.at("variables"),
              rows({{"baseUrl", "https://shop.example.com", true}, {"retries", "3", true}, {"legacy", "off", false}}));

    const auto& orders = named(collection.at("folders"), "Orders");
    const auto& drafts = named(orders.at("folders"), "Drafts");
    const auto& list = named(drafts.at("requests"), "List drafts");
    EXPECT_EQ(list.at("method").as_string(), "GET");
    // The switched-off "debug" parameter is missing from the URL but kept as a disabled row below,
    // so it can be turned on again.
    EXPECT_EQ(list.at("url").as_string(), "{{baseUrl}}/orders/drafts?page=2&size=10");
    EXPECT_EQ(list.at("query_params"), rows({{"page", "2", true}, {"size", "10", true}, {"debug", "1", false}}));
    // Counts only requests directly in the collection; those inside "Orders" and "Drafts" are not
    // among the eight.
    EXPECT_EQ(collection.at("requests").as_array().size(), 8U);
}

TEST(PostmanImport, BodyModesBecomeWorkspaceBodies) {
    const auto collection = convert_collection("postman/v21_features.postman_collection.json");
    const auto& orders = named(collection.at("folders"), "Orders");
    const auto& requests = collection.at("requests");
    struct Case {
        // Refers into the collection, which lives until the end of the test.
        const json::object& request;
        json::value body;
    };
    // Whole bodies are compared, so a stray field fails as well. A file field keeps just its file
    // name as the value. Binary and GraphQL bodies get the type "none" but still carry their
    // content, while "From parts" has no content at all.
    const Case cases[] = {
        {named(orders.at("requests"), "Create order"), {{"type", "json"}, {"content", "{\"sku\": \"A1\"}"}}},
        {named(requests, "Note as text"), {{"type", "text"}, {"content", "plain words"}}},
        {named(requests, "Raw without language"), {{"type", "json"}, {"content", "{\"a\":1}"}}},
        {named(requests, "Login form"),
         {{"type", "form_data"}, {"form_data", rows({{"user", "ann", true}, {"remember", "yes", false}})}}},
        {named(requests, "Upload avatar"),
         {{"type", "form_data"},
          {"form_data", rows({{"title", "me", true}, {"avatar", "avatar.png", true}, {"extra", "x", false}})}}},
        {named(requests, "Binary file"), {{"type", "none"}, {"content", "blob.bin"}}},
        {named(requests, "GraphQL"), {{"type", "none"}, {"content", R"({"query":"{ me { id } }","variables":""})"}}},
        {named(requests, "From parts"), {{"type", "none"}}},
    };
    for (const auto& test : cases) EXPECT_EQ(test.request.at("body"), test.body) << test.request.at("name").as_string();
}

TEST(PostmanImport, HeadersScriptsAndAuthInheritance) {
    const auto collection = convert_collection("postman/v21_features.postman_collection.json");
    const auto& orders = named(collection.at("folders"), "Orders");
    const auto& create = named(orders.at("requests"), "Create order");
    // A disabled header stays in the list with its flag off instead of being dropped.
    EXPECT_EQ(create.at("headers"), rows({{"Accept", "application/json", true}, {"X-Trace", "on", false}}));
    EXPECT_EQ(create.at("pre_script").as_string(), "pm.variables.set('n', 1);");
    EXPECT_EQ(create.at("post_script").as_string(),
              "pm.test('ok', function () {\n  pm.response.to.have.status(201);\n});");
    EXPECT_EQ(named(collection.at("requests"), "Login form").at("post_script").as_string(),
              "pm.environment.set('t', pm.response.json().token);");

    // Without its own auth a request takes its folder's, else the collection's.
    EXPECT_EQ(create.at("auth").at("type").as_string(), "bearer");
    // "Drafts" lies inside "Orders", yet its request has "apikey" where the one in "Orders" has
    // "bearer". With "noauth" at the top level, each depth shows a different type, so a mix-up
    // between levels would be noticed.
    const auto& drafts = named(orders.at("folders"), "Drafts");
    EXPECT_EQ(named(drafts.at("requests"), "List drafts").at("auth").at("type").as_string(), "apikey");
    EXPECT_EQ(named(collection.at("requests"), "Note as text").at("auth").at("type").as_string(), "noauth");
}

TEST(PostmanImport, UrlObjectsWithoutRawAndBareStringRequests) {
    const auto collection = convert_collection("postman/v21_features.postman_collection.json");
    const auto& parts = named(collection.at("requests"), "From parts");
    EXPECT_EQ(parts.at("method").as_string(), "DELETE");
    // Scheme, host, port, path and query are put together from the separate parts. The disabled
    // "dry" parameter is left out here and appears only among the rows.
    EXPECT_EQ(parts.at("url").as_string(), "https://api.example.com:8443/v1/items/7?force=true");
    EXPECT_EQ(parts.at("query_params"), rows({{"force", "true", true}, {"dry", "1", false}}));

    const auto& bare = named(collection.at("requests"), "Bare string request");
    EXPECT_EQ(bare.at("method").as_string(), "GET");
    EXPECT_EQ(bare.at("url").as_string(), "https://example.com/ping?x=1");
    EXPECT_EQ(bare.at("query_params"), rows({{"x", "1", true}}));
    // Fields the source does not give are still present with defaults, an empty script and a null
    // timeout. If they were absent, at() would throw.
    EXPECT_EQ(bare.at("pre_script").as_string(), "");
    EXPECT_TRUE(bare.at("timeout").is_null());
}

TEST(PostmanImport, V20HeaderStringsVariableIdsAndObjectAuth) {
    const auto collection = convert_collection("postman/v20_features.postman_collection.json");
    EXPECT_EQ(collection.at("variables"), rows({{"host", "legacy.example.com", true}}));
    const auto& status = named(collection.at("requests"), "Status");
    EXPECT_EQ(status.at("headers"), rows({{"Accept", "application/json", true}, {"X-Client", "corvane-test", true}}));
    EXPECT_EQ(status.at("query_params"), rows({{"verbose", "true", true}}));
    EXPECT_EQ(status.at("auth").at("basic").at("username").as_string(), "ann");
    EXPECT_EQ(status.at("post_script").as_string(), "tests['ok'] = responseCode.code === 200;");
    const auto& echo = named(named(collection.at("folders"), "Folder").at("requests"), "Echo");
    // The placeholder stays as written even though the collection defines "host"; importing does
    // not fill in variables.
    EXPECT_EQ(echo.at("url").as_string(), "https://{{host}}/echo");
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the commas inside the braces.
    EXPECT_EQ(echo.at("body"), (json::value{{"type", "json"}, {"content", "{\"hello\":\"world\"}"}}));
}

TEST(PostmanImport, EnvironmentFileBecomesAnEnvironment) {
    const auto outcome = convert_postman(fixture_text("postman/staging.postman_environment.json"));
    // Stops the test here on failure, as the entries read below would not exist.
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    EXPECT_TRUE(outcome.added.collections.empty());
    ASSERT_EQ(outcome.added.environments.size(), 1U);
    const auto& environment = outcome.added.environments.at(0);
    EXPECT_EQ(environment.at("name").as_string(), "Staging");
    EXPECT_EQ(environment.at("variables"),
              rows({{"baseUrl", "https://staging.example.com", true}, {"token", "abc123", true}, {"old", "1", false}}));
}

// Identical text gives a different id each time, so importing a file twice yields two separate
// collections.
TEST(PostmanImport, FreshIdsOnEveryImport) {
    const auto text = fixture_text("postman/v20_features.postman_collection.json");
    EXPECT_NE(convert_postman(text).added.collections.at(0).at("id"),
              convert_postman(text).added.collections.at(0).at("id"));
}

TEST(PostmanImport, RefusesWhatItCannotRead) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The method "GET id" fails because of its space. In the header value, \n is a JSON escape
    // that becomes a real line break, which would begin a second header line. The number 1e400 is
    // beyond the largest double, about 1.8e308. Errors about a field give its path in the
    // converted collection, such as collection.requests[0].method.
    const Case cases[] = {
        {"{not json", "The file is not valid JSON."},
        {"[1, 2]", "The file is not a Postman collection or environment."},
        {R"({"name": "x"})", "The file is not a Postman collection or environment."},
        {R"({"id": "1", "name": "old", "order": [], "requests": []})",
         "Postman Collection v1 files are not supported; export the collection as v2.1."},
        {R"({"info": {"name": "x", "schema": "https://schema.getpostman.com/json/collection/v3.0.0/collection.json"}, "item": []})",
         "This Postman collection version is not supported; export the collection as v2.1."},
        // What a client could not save is not imported either.
        {R"({"info": {"name": "x"}, "item": [{"name": "r", "request": {"method": "GET id"}}]})",
         "The file cannot be imported: collection.requests[0].method must be an HTTP method (letters, digits and "
         "!#$%&'*+-.^_`|~)."},
        {R"({"info": {"name": "x"}, "item": [{"name": "r", "request": {"header": [{"key": "X-A", "value": "1\nB: 2"}]}}]})",
         "The file cannot be imported: collection.requests[0].headers[0].value must not contain CR, LF or NUL."},
        {R"({"info": {"name": "x"}, "item": [], "variable": [{"key": "n", "value": 1e400}]})",
         "The file cannot be imported: a number is too large."},
    };
    for (const auto& test : cases) {
        const auto outcome = convert_postman(test.text);
        EXPECT_EQ(outcome.error, test.error) << test.text;
        // A refusal leaves no partly converted collection behind.
        EXPECT_TRUE(outcome.added.collections.empty());
    }
}

TEST(PostmanImport, ToleratesOddButValidShapes) {
    // The number 7 and the entry without a request are skipped, "r" becomes the only top-level
    // request, and the last entry has its own "item" list and so becomes a folder.
    const auto outcome = convert_postman(R"({"info": {"name": "odd"}, "item": [
        7, {"name": "no request"}, {"name": "r", "request": {"url": 5, "header": [1, {"key": "a"}], "body": {"mode": "raw"}}},
        {"item": [{"request": {}}]}]})");
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    const auto& collection = outcome.added.collections.at(0);
    EXPECT_EQ(collection.at("requests").as_array().size(), 1U);
    // The header entry 1 is dropped, and the key without a value gets an empty one.
    EXPECT_EQ(collection.at("requests").at(0).at("headers"), rows({{"a", "", true}}));
    // A raw body with no text gets the type "text" and no content field.
    EXPECT_EQ(collection.at("requests").at(0).at("body"), (json::value{{"type", "text"}}));
    // The folder has no name in the input and is given this default.
    EXPECT_EQ(collection.at("folders").at(0).at("name").as_string(), "New Folder");
}

}  // namespace
}  // namespace corvane::imports
