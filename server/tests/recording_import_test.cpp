/*
 * Checks how an uploaded browser recording is turned into a collection, along with host rules, the
 * browser header filter and the web page prompt. The conversion tests build an upload, pass it to
 * convert_recording and compare the resulting collection, environment or error text with literal
 * values. Several of them share the four records from upload, so an edit there shifts expectations
 * in more than one test.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "imports/host_rules.hpp"
#include "imports/recording.hpp"
#include "mock/prompt.hpp"

namespace corvane::imports {
namespace {

namespace json = boost::json;

// The four records cover raw JSON, no body, form data and raw text that is not JSON. The extra
// text is pasted between the end of the records array and the closing brace, so it must begin with
// a comma to add a top-level field; left empty, the object simply closes. Malformed text makes
// json::parse throw.
json::object upload(std::string_view extra = "") {
    return json::parse(std::string{R"({
      "session_id": "rec_1700000000000", "collection_name": "  Shop - 20240101-1200 ", "reason": "manual_stop",
      "source": "chrome_extension", "started_at": null, "ended_at": "2024-01-01T12:00:00.000Z",
      "records": [
        {"method": "post", "url": "https://api.shop.test/v1/orders?draft=1&x", "status": 201, "type": "xmlhttprequest",
         "headers": [{"name": "Content-Type", "value": "application/json"}, {"name": "Cookie", "value": "sid=1"},
                     {"name": "Sec-Fetch-Mode", "value": "cors"}, {"name": "User-Agent", "value": "Chrome"},
                     {"name": "Authorization", "value": "Bearer t"}, {"name": "X-Trace", "value": "7"}],
         "body": {"type": "raw", "text": "{\"sku\":\"A1\"}"}},
        {"method": "GET", "url": "https://cdn.other.test/list", "headers": [], "body": null},
        {"method": "PUT", "url": "http://localhost:3000/form", "headers": [],
         "body": {"type": "formData", "formData": {"a": ["1", "2"], "b": ["x"]}}},
        {"method": "PATCH", "url": "https://api.shop.test/v1/note", "headers": [], "body": {"type": "raw", "text": "hello"}}
      ])"} + std::string{extra} +
                       "}")
        .as_object();
}

// The result points into the collection, so callers keep the outcome in a local while they use it.
// An import without records has no folder, and at(0) would throw here.
const json::array& recorded_requests(const json::object& collection) {
    return collection.at("folders").at(0).at("requests").as_array();
}

TEST(RecordingImport, OneRequestPerRecordInCaptureOrder) {
    const auto outcome = convert_recording(upload());
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    const auto& collection = outcome.added.collection;
    // The uploaded name has blanks at both ends, which must be trimmed; the session id names the
    // folder.
    EXPECT_EQ(collection.at("name").as_string(), "Shop - 20240101-1200");
    EXPECT_EQ(collection.at("folders").at(0).at("name").as_string(), "rec_1700000000000");
    const auto& requests = recorded_requests(collection);
    ASSERT_EQ(requests.size(), 4U);
    // The record says "post", so this also checks the upper-casing. The request name takes the
    // path without its query.
    EXPECT_EQ(requests[0].at("name").as_string(), "POST /v1/orders");
    EXPECT_EQ(requests[0].at("method").as_string(), "POST");
    EXPECT_EQ(requests[0].at("url").as_string(), "https://api.shop.test/v1/orders?draft=1&x");
    // The url keeps its query text and the pairs are listed as well: draft=1&x gives draft with
    // "1", and x, which has no equals sign, with an empty value.
    EXPECT_EQ(requests[0].at("query_params"),
              json::parse(R"([{"key":"draft","value":"1","enabled":true},{"key":"x","value":"","enabled":true}])"));
    // Of six recorded headers three remain, in their recorded order: Cookie, Sec-Fetch-Mode and
    // User-Agent are dropped, while Authorization is kept.
    EXPECT_EQ(requests[0].at("headers"),
              json::parse(R"([{"key":"Content-Type","value":"application/json","enabled":true},
        {"key":"Authorization","value":"Bearer t","enabled":true},{"key":"X-Trace","value":"7","enabled":true}])"));
    // A raw body ends up as json here and as text for "hello" in the last record. This record also
    // declares application/json and the last one has no headers, so the two checks do not show
    // which of the two decides.
    EXPECT_EQ(requests[0].at("body"), json::parse(R"({"type":"json","content":"{\"sku\":\"A1\"}"})"));
    EXPECT_EQ(requests[1].at("body"), json::parse(R"({"type":"none"})"));
    // A form key with several values becomes one entry per value, so a appears twice before b.
    EXPECT_EQ(requests[2].at("body"), json::parse(R"({"type":"form_data","form_data":[
        {"key":"a","value":"1","enabled":true},{"key":"a","value":"2","enabled":true},{"key":"b","value":"x","enabled":true}]})"));
    EXPECT_EQ(requests[3].at("body"), json::parse(R"({"type":"text","content":"hello"})"));
    EXPECT_FALSE(outcome.added.environment);
}

TEST(RecordingImport, EnvironmentHoldsBaseUrlsThatRequestsUse) {
    const auto outcome = convert_recording(upload(R"(, "create_environment": true)"));
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    const auto& requests = recorded_requests(outcome.added.collection);
    // The variable's name is the host with dots turned into underscores plus _url, and a port
    // joins the same way: localhost:3000 gives localhost_3000_url. Path and query stay in the
    // request.
    EXPECT_EQ(requests[0].at("url").as_string(), "{{api_shop_test_url}}/v1/orders?draft=1&x");
    EXPECT_EQ(requests[2].at("url").as_string(), "{{localhost_3000_url}}/form");
    ASSERT_TRUE(outcome.added.environment);
    EXPECT_EQ(outcome.added.environment->at("name").as_string(), "Shop - 20240101-1200");
    // Four records give three variables because the first and last share a base url. Array
    // comparison depends on order; this one fits both first use and sorting by key.
    EXPECT_EQ(outcome.added.environment->at("variables"), json::parse(R"([
        {"key":"api_shop_test_url","value":"https://api.shop.test","enabled":true},
        {"key":"cdn_other_test_url","value":"https://cdn.other.test","enabled":true},
        {"key":"localhost_3000_url","value":"http://localhost:3000","enabled":true}])"));
}

TEST(RecordingImport, HostFilterKeepsMatchingRecordsOnly) {
    // The blank rule admits nothing, so only the two api.shop.test records stay and the PATCH
    // moves from index 3 to 1.
    const auto outcome = convert_recording(upload(R"(, "host_filter": ["*.shop.test", " "])"));
    ASSERT_TRUE(outcome.ok());
    const auto& requests = recorded_requests(outcome.added.collection);
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[1].at("method").as_string(), "PATCH");
}

TEST(RecordingImport, NamesAndRefusals) {
    // Without a collection name the session id is used, and without that "Recording". An empty
    // record list is accepted.
    auto unnamed = convert_recording(json::parse(R"({"records": []})").as_object());
    ASSERT_TRUE(unnamed.ok());
    EXPECT_EQ(unnamed.added.collection.at("name").as_string(), "Recording");
    EXPECT_TRUE(unnamed.added.collection.at("folders").as_array().empty());
    auto by_session = convert_recording(json::parse(R"({"session_id": "rec_5", "records": []})").as_object());
    EXPECT_EQ(by_session.added.collection.at("name").as_string(), "rec_5");
    EXPECT_EQ(convert_recording(json::parse(R"({"records": 3})").as_object()).error, "records must be a list");
    // This message counts records from one, while the paths in the messages below count from zero.
    EXPECT_EQ(
        convert_recording(json::parse(R"({"records": [{"url": "https://a.test/"}, {"url": "/relative"}]})").as_object())
            .error,
        "record 2 has no absolute url");
    // What a client could not save is not imported either.
    EXPECT_EQ(
        convert_recording(json::parse(R"({"records": [{"url": "https://a.test/", "method": "GET id"}]})").as_object())
            .error,
        "The recording cannot be imported: collection.requests[0].method must be an HTTP method (letters, digits "
        "and !#$%&'*+-.^_`|~)");
    // The raw string leaves \r\n to json::parse, which turns it into a real CR and LF. Sent
    // unchanged, the value would start a second header line, "B: 2".
    EXPECT_EQ(convert_recording(json::parse(R"({"records": [{"url": "https://a.test/",
                                                "headers": [{"name": "X-A", "value": "1\r\nB: 2"}]}]})")
                                    .as_object())
                  .error,
              "The recording cannot be imported: collection.requests[0].headers[0].value must not contain CR, LF or "
              "NUL");
}

TEST(HostRules, MatchAsTheRecorderDoes) {
    struct Case {
        std::string rule;
        std::string host;
        bool matches;
    };
    // A rule is an exact host, a * wildcard or, when it starts with ^, a regular expression. The
    // exact and expression rows ignore case, and blanks around a rule are trimmed. *.example.com
    // needs a label in front, so example.com itself fails. Empty or unparsable rules match nothing
    // instead of raising an error.
    const Case cases[] = {
        {"*", "anything.test", true},
        {"*.example.com", "api.example.com", true},
        {"*.example.com", "example.com", false},
        {"api.*.example.com", "api.eu.example.com", true},
        {"api.*.example.com", "web.eu.example.com", false},
        {"^api\\d+\\.test$", "API7.test", true},
        {"^(unclosed", "api.test", false},
        {" Example.COM ", "example.com", true},
        {"example.com", "www.example.com", false},
        {"", "example.com", false},
        // The pattern keeps its case: \D is not \d.
        {"^\\D+\\.test$", "API.test", true},
        // Backtracking would take longer than the age of the universe; RE2 answers at once.
        {"^(a|a)*$", std::string(200, 'a') + "b", false},
        {"^(a|a)*$", std::string(200, 'a'), true},
        {"^(?<=a)b$", "ab", false},  // RE2 refuses look-behind: the rule matches nothing
    };
    for (const auto& test : cases)
        EXPECT_EQ(host_matches(test.rule, test.host), test.matches) << test.rule << " " << test.host;
    // An empty list admits the host, but a list with rules needs at least one match; in the last
    // check the second rule supplies it.
    EXPECT_TRUE(HostRules({}).allow("x.test"));
    EXPECT_FALSE(HostRules({"a.test"}).allow("x.test"));
    EXPECT_TRUE(HostRules({"^(a|a)*$", "x.test"}).allow("x.test"));
}

TEST(BrowserHeaders, DropsWhatTheBrowserAdds) {
    // The spellings differ in case on purpose of the check: sec-fetch-site must be caught just
    // like Sec-CH-UA. The name :authority is HTTP/2's counterpart of Host.
    for (const auto* name : {"Cookie", "sec-fetch-site", "Sec-CH-UA", "User-Agent", "Referer", "Origin", ":authority",
                             "Accept-Encoding", "Content-Length", "Host", "Connection"})
        EXPECT_TRUE(is_browser_header(name)) << name;
    for (const auto* name : {"Authorization", "Content-Type", "Accept", "X-Api-Key", "Cache-Control"})
        EXPECT_FALSE(is_browser_header(name)) << name;
}

TEST(MockPrompt, WebPagePromptNamesTheImportShape) {
    const auto prompt = mock::prompt_for("web_page");
    ASSERT_TRUE(prompt);
    for (const auto* word : {"\"mock_name\"", "\"items\"", "\"endpoint\"", "\"status_code\"", "\"content_type\"",
                             "\"headers\"", "\"body\"", "no code fences"})
        EXPECT_NE(prompt->find(word), std::string::npos) << word;
    // The example inside the prompt is itself a valid answer.
    const auto example_start = prompt->find("{\"mock_name\"");
    // The example is cut from its opening brace to the next newline, so it has to stay on a single
    // line of the prompt or json::parse throws.
    const auto example_end = prompt->find('\n', example_start);
    const auto example = json::parse(prompt->substr(example_start, example_end - example_start));
    EXPECT_FALSE(example.at("items").as_array().empty());
    EXPECT_FALSE(mock::prompt_for("other"));
}

}  // namespace
}  // namespace corvane::imports
