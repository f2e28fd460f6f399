/*
 * Checks that sending a random run of edits as change operations leaves the same collections and
 * environments as saving the final state whole. ClientModel takes a seed and supplies both forms:
 * changes() for the operations and snapshot() for the result. The first test feeds the operations
 * straight to workspace::apply_changes; the second sends each form to the server under its own
 * account and compares what the two accounts read back.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "support/canonical.hpp"
#include "support/client_model.hpp"
#include "support/fixture.hpp"
#include "workspace/change_ops.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

// As text, so a failure prints the documents.
std::string collections_and_environments(const json::value& document) {
    const auto canon = canonical(document).as_object();
    // A missing list counts as an empty one, so a document without the "environments" key equals
    // one with "environments": [].
    return json::serialize(
        json::object{{"collections", canon.contains("collections") ? canon.at("collections") : json::array{}},
                     {"environments", canon.contains("environments") ? canon.at("environments") : json::array{}}});
}

// Committing a random edit sequence gives the document a snapshot save of the same final
// state gives. Applied in-process for many sequences; the HTTP test below runs a few through
// the real server on each database.
TEST(ChangeInvariant, RandomEditSequencesCommitToTheSnapshot) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        ClientModel client(seed);
        for (int edit = 0; edit < 60; ++edit) client.random_edit();
        workspace::StoredWorkspace stored;
        const auto results = workspace::apply_changes(stored, client.changes());
        for (std::size_t i = 0; i < results.size(); ++i) {
            // Stops at the first refused operation, since the ones after it may build on it; the
            // seed and index in the message locate it.
            ASSERT_TRUE(results[i].success) << "seed " << seed << " op " << i << ": " << results[i].msg << "\n"
                                            << json::serialize(client.changes()[i]);
        }
        ASSERT_EQ(collections_and_environments(stored.document), collections_and_environments(client.snapshot()))
            << "seed " << seed;
        // The comparison above leaves out the active environment, so it is checked apart; a
        // document without the key matches a client whose active environment is null.
        const auto* active = stored.document.if_contains("active_environment_id");
        EXPECT_EQ(active ? *active : json::value(nullptr), client.active_environment()) << "seed " << seed;
    }
}

class ChangeInvariantOverHttp : public ServerTest {};

TEST_P(ChangeInvariantOverHttp, CommitAndSnapshotSaveStoreTheSameDocument) {
    const auto committer = sign_up(port(), *sink, "commit@example.test");
    const auto saver = sign_up(port(), *sink, "save@example.test");
    for (std::uint32_t seed : {7U, 42U}) {
        ClientModel client(seed);
        for (int edit = 0; edit < 150; ++edit) client.random_edit();
        // Both seeds share the committing account, so it is emptied first; otherwise the
        // operations for seed 42 would land on what seed 7 left.
        ASSERT_EQ(post(port(), "/save_user_set", {{"payload", {{"workspace", json::object{}}}}},
                       "Bearer " + committer.access_token)
                      .status,
                  200);
        const auto committed =
            post(port(), "/commit_user_set", {{"changes", client.changes()}}, "Bearer " + committer.access_token);
        ASSERT_EQ(committed.status, 200);
        for (const auto& result : committed.data().at("results").as_array()) {
            ASSERT_TRUE(result.at("success").as_bool()) << json::serialize(result);
        }
        ASSERT_EQ(post(port(), "/save_user_set", {{"payload", {{"workspace", client.snapshot()}}}},
                       "Bearer " + saver.access_token)
                      .status,
                  200);
        const auto by_commit = get(port(), "/get_user_set", "Bearer " + committer.access_token).data().at("workspace");
        const auto by_save = get(port(), "/get_user_set", "Bearer " + saver.access_token).data().at("workspace");
        EXPECT_EQ(collections_and_environments(by_commit), collections_and_environments(by_save)) << "seed " << seed;
    }
}

CORVANE_ON_BOTH_DATABASES(ChangeInvariantOverHttp);

}  // namespace
}  // namespace corvane::testing
