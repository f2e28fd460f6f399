/*
 * Runs workspace::apply_changes on a small fixed workspace and checks the resulting tree, the
 * per-operation results and the refusals. Most tests take a fresh copy from start(), apply a JSON
 * list of operations in order through apply_all(), and read the order of records back with ids().
 * Later operations in a list see the effect of earlier ones, so the expected lists depend on that
 * order. Tests that expect refusals call apply_changes directly, because apply_all() fails on the
 * first unsuccessful result.
 */
#include "workspace/change_ops.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "util/json.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

// Builds the shared starting tree: c1 holds requests r1 to r3 and folders f1 and f2, with r4, f3
// and f4 inside f1, while c2 is empty. Many expected lists below are worked out from this layout,
// so changing it changes them too.
workspace::StoredWorkspace start() {
    workspace::StoredWorkspace stored;
    stored.document = json::parse(R"({
        "collections": [
          {"id": "c1", "name": "One", "auth": null, "variables": [], "requests": [
              {"id": "r1", "name": "a"}, {"id": "r2", "name": "b"}, {"id": "r3", "name": "c"}],
           "folders": [
              {"id": "f1", "name": "F1", "requests": [{"id": "r4", "name": "d"}],
               "folders": [{"id": "f3", "name": "F3", "requests": [], "folders": []},
                           {"id": "f4", "name": "F4", "requests": [], "folders": []}]},
              {"id": "f2", "name": "F2", "requests": [], "folders": []}]},
          {"id": "c2", "name": "Two", "auth": null, "variables": [], "requests": [], "folders": []}],
        "environments": [{"id": "e1", "name": "Dev", "variables": []}],
        "active_environment_id": "e1"
    })")
                          .as_object();
    return stored;
}

// Reduces a list to its ids in stored order, so one comparison covers content, order and length.
// It throws if the value is not an array or an item lacks a string id.
std::vector<std::string> ids(const json::value& list) {
    std::vector<std::string> out;
    for (const auto& item : list.as_array()) out.emplace_back(item.at("id").as_string());
    return out;
}

// A failed ASSERT here returns from this helper only, so the calling test still runs its own
// checks afterwards.
void apply_all(workspace::StoredWorkspace& stored, const std::string& changes) {
    for (const auto& result : workspace::apply_changes(stored, json::parse(changes).as_array())) {
        ASSERT_TRUE(result.success) << result.type << ": " << result.msg;
    }
}

// The reference points into the stored document, so take it after the changes have been applied.
// The index is the current position, which a reorder or delete shifts.
const json::value& collection(const workspace::StoredWorkspace& stored, std::size_t index) {
    return stored.document.at("collections").at(index);
}

TEST(ChangeOps, ReordersListTheNamedRecordsFirstAndKeepTheRest) {
    auto stored = start();
    // The folder reorder names folders from two levels in one list. Each level takes its own order
    // from it: f2 before f1 at the top, f4 before f3 inside f1.
    apply_all(stored, R"([
        {"type": "reorder_requests", "collection_id": "c1", "folder_id": null, "ordered_request_ids": ["r3", "r1"]},
        {"type": "reorder_collections", "ordered_collection_ids": ["c2", "c1"]},
        {"type": "reorder_folders", "collection_id": "c1", "ordered_folder_ids": ["f2", "f4", "f1", "f3"]}
    ])");
    EXPECT_EQ(ids(stored.document.at("collections")), (std::vector<std::string>{"c2", "c1"}));
    // c1 is at index 1 because the second operation put c2 in front of it.
    const auto& c1 = collection(stored, 1);
    // r2 was not named in the reorder, so it stays in the list, after r3 and r1.
    EXPECT_EQ(ids(c1.at("requests")), (std::vector<std::string>{"r3", "r1", "r2"}));
    EXPECT_EQ(ids(c1.at("folders")), (std::vector<std::string>{"f2", "f1"}));
    EXPECT_EQ(ids(c1.at("folders").at(1).at("folders")), (std::vector<std::string>{"f4", "f3"}));
}

TEST(ChangeOps, MovesPlaceRequestsAtTheGivenIndexAndFoldersLast) {
    auto stored = start();
    // Inserting r4 at index 1 gives r1, r4, r2, r3, and moving r1 out then leaves r4, r2, r3. The
    // order 9999 lies past the end of c2's empty list, so r1 simply goes last.
    apply_all(stored, R"([
        {"type": "move_request", "request_id": "r4", "from": {"collection_id": "c1", "folder_id": "f1"},
         "to": {"collection_id": "c1", "folder_id": null}, "order": 1},
        {"type": "move_request", "request_id": "r1", "from": {"collection_id": "c1", "folder_id": null},
         "to": {"collection_id": "c2", "folder_id": null}, "order": 9999},
        {"type": "move_folder", "folder_id": "f3", "to_collection_id": "c2"}
    ])");
    EXPECT_EQ(ids(collection(stored, 0).at("requests")), (std::vector<std::string>{"r4", "r2", "r3"}));
    EXPECT_EQ(ids(collection(stored, 1).at("requests")), (std::vector<std::string>{"r1"}));
    EXPECT_EQ(ids(collection(stored, 1).at("folders")), (std::vector<std::string>{"f3"}));
    EXPECT_EQ(ids(collection(stored, 0).at("folders").at(0).at("folders")), (std::vector<std::string>{"f4"}));
}

TEST(ChangeOps, UpdatesReplaceTheRecordButKeepChildren) {
    auto stored = start();
    // The collection and folder descriptors carry empty "folders" and "requests" lists on purpose:
    // an update must take over the other fields without letting these wipe out the children
    // already stored.
    apply_all(stored, R"([
        {"type": "update_collection", "collection_id": "c1",
         "update_descriptor": {"id": "c1", "name": "Renamed", "auth": null,
                               "variables": [{"key": "k", "value": "v", "enabled": true}], "folders": [], "requests": []}},
        {"type": "update_folder", "folder_id": "f1",
         "update_descriptor": {"id": "f1", "name": "F1b", "auth": null, "folders": [], "requests": []}},
        {"type": "update_request", "request_id": "r4", "update_descriptor": {"id": "r4", "name": "d2", "method": "PUT"}},
        {"type": "create_folder", "folder_id": "f5", "collection_id": "c1", "parent_folder_id": "f2",
         "folder": {"id": "f5", "name": "Nested", "auth": null, "folders": [], "requests": []}},
        {"type": "set_active_environment", "environment_id": null}
    ])");
    const auto& c1 = collection(stored, 0);
    EXPECT_EQ(c1.at("name").as_string(), "Renamed");
    EXPECT_EQ(c1.at("variables").as_array().size(), 1U);
    EXPECT_EQ(ids(c1.at("requests")), (std::vector<std::string>{"r1", "r2", "r3"}));
    const auto& f1 = c1.at("folders").at(0);
    EXPECT_EQ(f1.at("name").as_string(), "F1b");
    EXPECT_EQ(ids(f1.at("folders")), (std::vector<std::string>{"f3", "f4"}));
    // A request has no children to keep, so the whole record must equal the descriptor, including
    // the new method.
    EXPECT_EQ(f1.at("requests").at(0), json::parse(R"({"id": "r4", "name": "d2", "method": "PUT"})"));
    // f5 must sit under its parent f2 and not at the top level of c1, although the operation names
    // both.
    EXPECT_EQ(ids(c1.at("folders").at(1).at("folders")), (std::vector<std::string>{"f5"}));
    EXPECT_TRUE(stored.document.at("active_environment_id").is_null());
}

TEST(ChangeOps, RequestsOutsideCollectionsAreKeptAsideUntilMovedIn) {
    auto stored = start();
    // With a null collection there is no list in the document to hold the request, so it goes to
    // detached_requests, and the update must find it there by id.
    apply_all(stored, R"([
        {"type": "create_request", "request_id": "loose", "collection_id": null, "folder_id": null,
         "request": {"id": "loose", "name": "New Request"}},
        {"type": "update_request", "request_id": "loose", "update_descriptor": {"id": "loose", "name": "Edited"}}
    ])");
    EXPECT_EQ(stored.detached_requests.size(), 1U);
    apply_all(stored, R"([
        {"type": "move_request", "request_id": "loose", "from": {"collection_id": null, "folder_id": null},
         "to": {"collection_id": "c2", "folder_id": null}, "order": 9999}
    ])");
    EXPECT_TRUE(stored.detached_requests.empty());
    // The name shows that the move carried over the edited record, not the one first created.
    EXPECT_EQ(collection(stored, 1).at("requests").at(0).at("name").as_string(), "Edited");
}

TEST(ChangeOps, DeletesCascadeAndARepeatedCreateUpdatesInPlace) {
    auto stored = start();
    // Deleting f1 takes r4, f3 and f4 with it. The environment e1 already exists, so creating it
    // again must rewrite that record rather than add a second one with the same id.
    apply_all(stored, R"([
        {"type": "delete_folder", "folder_id": "f1", "collection_id": "c1"},
        {"type": "delete_request", "request_id": "r2", "collection_id": "c1", "folder_id": null},
        {"type": "create_environment", "environment_id": "e1", "environment": {"id": "e1", "name": "Again", "variables": []}},
        {"type": "delete_collection", "collection_id": "c2"}
    ])");
    EXPECT_EQ(ids(stored.document.at("collections")), (std::vector<std::string>{"c1"}));
    EXPECT_EQ(ids(collection(stored, 0).at("folders")), (std::vector<std::string>{"f2"}));
    EXPECT_EQ(ids(collection(stored, 0).at("requests")), (std::vector<std::string>{"r1", "r3"}));
    EXPECT_EQ(stored.document.at("environments").as_array().size(), 1U);
    EXPECT_EQ(stored.document.at("environments").at(0).at("name").as_string(), "Again");
    const auto again = workspace::apply_changes(
        stored,
        json::parse(R"([{"type": "delete_request", "request_id": "r4", "collection_id": "c1", "folder_id": "f1"}])")
            .as_array());
    EXPECT_FALSE(again[0].success);  // went with its folder
}

// A folder op nesting one folder in the one before, starting in collection c2.
json::value nested_folder_op(int level) {
    // Level 1 has a null parent and so sits directly in c2; level 5 makes n5 inside n4. The
    // operations must therefore be applied in rising order of level.
    const auto id = "n" + std::to_string(level);
    return {{"type", "create_folder"},
            {"folder_id", id},
            {"collection_id", "c2"},
            {"parent_folder_id", level == 1 ? json::value(nullptr) : json::value("n" + std::to_string(level - 1))},
            {"folder",
             {{"id", id}, {"name", "N"}, {"auth", nullptr}, {"folders", json::array{}}, {"requests", json::array{}}}}};
}

// Wraps the number 1 in the given count of objects, so 2 levels give {"v": {"v": 1}} and 0 gives
// the bare number.
json::value nested_object(std::size_t levels) {
    json::value value = 1;
    for (std::size_t level = 0; level < levels; ++level) value = json::object{{"v", std::move(value)}};
    return value;
}

// Whatever the operations did, the stored text reads back with the server's reader, even in the
// older one-text form, a level deeper than the document and the detached requests on their own.
void expect_readable(const workspace::StoredWorkspace& stored) {
    // Only the error code matters here; the parsed value is dropped. The extra object around both
    // parts adds the one level that the older form needs.
    json::error_code error;
    (void)util::parse_json(
        json::serialize(json::object{{"document", stored.document}, {"detached_requests", stored.detached_requests}}),
        error);
    EXPECT_FALSE(error.failed()) << error.message();
}

TEST(ChangeOps, NothingNestsDeeperThanAStoredWorkspaceCanBeRead) {
    auto stored = start();
    json::array changes;
    for (int level = 1; level <= 200; ++level) changes.push_back(nested_folder_op(level));
    const auto results = workspace::apply_changes(stored, changes);
    // results is indexed from zero, so level n is at n - 1 and results[64] belongs to level 65,
    // the first one refused. Levels 66 to 200 fail in turn because the parent each one names was
    // never created.
    for (int level = 1; level <= 64; ++level) EXPECT_TRUE(results[level - 1].success) << level;
    EXPECT_NE(results[64].msg.find("nests folders too deeply"), std::string::npos) << results[64].msg;
    for (int level = 66; level <= 200; ++level) EXPECT_FALSE(results[level - 1].success) << level;
    expect_readable(stored);

    // A deep value fits in a collection, not in the folder 64 levels down; each try fails alone.
    const auto deep_request = [&](const std::string& folder) {
        return json::value{{"type", "create_request"},
                           {"request_id", "deep-" + folder},
                           {"collection_id", "c2"},
                           {"folder_id", folder},
                           {"request", {{"id", "x"}, {"name", "Deep"}, {"auth", nested_object(250)}}}};
    };
    // Each folder step puts an object and an array around what it holds, so from n1 to n64 the
    // same 250-level value sits 63 * 2 = 126 levels deeper. That difference alone decides between
    // success and refusal.
    const auto deep = workspace::apply_changes(stored, json::array{deep_request("n1"), deep_request("n64")});
    EXPECT_TRUE(deep[0].success) << deep[0].msg;
    EXPECT_FALSE(deep[1].success);
    EXPECT_NE(deep[1].msg.find("nests too deeply to be stored"), std::string::npos) << deep[1].msg;
    // Moving the deep request down is refused the same way; an environment as deep as that is too.
    const auto moved = workspace::apply_changes(stored, json::parse(R"([
        {"type": "move_request", "request_id": "deep-n1", "from": {"collection_id": "c2", "folder_id": "n1"},
         "to": {"collection_id": "c2", "folder_id": "n64"}, "order": 0}])")
                                                            .as_array());
    EXPECT_FALSE(moved[0].success);
    // The extra value already uses up max_json_depth levels by itself, so the environment record
    // and the document around it push it past the limit.
    const auto environment = workspace::apply_changes(
        stored, json::array{{{"type", "create_environment"},
                             {"environment_id", "deep"},
                             {"environment", {{"id", "deep"}, {"extra", nested_object(util::max_json_depth)}}}}});
    EXPECT_FALSE(environment[0].success);
    // Checked again after the refusals, since the accepted request in n1 has made the stored
    // workspace deeper.
    expect_readable(stored);
}

TEST(ChangeOps, RequestsNeedAnHttpMethodAndHeadersWithoutLineBreaks) {
    auto stored = start();
    const auto results = workspace::apply_changes(stored, json::parse(R"([
        {"type": "create_request", "request_id": "m", "collection_id": "c1", "folder_id": null,
         "request": {"id": "m", "method": "GET id"}},
        {"type": "update_request", "request_id": "r1",
         "update_descriptor": {"id": "r1", "headers": [{"key": "X-A", "value": "1\r\nB: 2", "enabled": true}]}},
        {"type": "update_request", "request_id": "r1",
         "update_descriptor": {"id": "r1", "headers": [{"key": "X\u0000A", "value": "1", "enabled": true}]}},
        {"type": "create_request", "request_id": "ok", "collection_id": "c1", "folder_id": null,
         "request": {"id": "ok", "method": "PROPFIND", "headers": [{"key": "X-A", "value": "1", "enabled": true}]}}
    ])")
                                                              .as_array());
    // The messages name the offending field by its path, starting from the operation's own key:
    // "request" for a create, "update_descriptor" for an update.
    EXPECT_EQ(results[0].msg, "request.method must be an HTTP method (letters, digits and !#$%&'*+-.^_`|~)");
    EXPECT_EQ(results[1].msg, "update_descriptor.headers[0].value must not contain CR, LF or NUL");
    EXPECT_EQ(results[2].msg, "update_descriptor.headers[0].key must not contain CR, LF or NUL");
    EXPECT_TRUE(results[3].success) << results[3].msg;
    // PROPFIND is accepted although it is not one of the common methods, so the method is judged
    // by its characters and not against a short list. The refused "m" leaves no trace.
    EXPECT_EQ(ids(collection(stored, 0).at("requests")), (std::vector<std::string>{"r1", "r2", "r3", "ok"}));
    // Both updates of r1 were refused whole, so not even the header name or value that was valid
    // got stored.
    EXPECT_FALSE(collection(stored, 0).at("requests").at(0).as_object().contains("headers"));
}

}  // namespace
}  // namespace corvane::testing
