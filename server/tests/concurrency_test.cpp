/*
 * Commits to one account from four parallel sessions and checks that no created request is lost.
 * The account and its collection are set up first, each session then gets its own token, and the
 * threads send their commits one after another. Once they are joined, the number of 200 answers
 * and the number of stored requests must both match.
 */
#include <boost/json.hpp>
#include <thread>

#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

class Concurrency : public ServerTest {};

// Several sessions of one account commit at once; every answered operation is kept.
TEST_P(Concurrency, ParallelCommitsFromSeveralSessionsLoseNothing) {
    const auto account = sign_up(port(), *sink, "busy@example.test", "busy-password");
    // The shared collection must exist before the threads start, because their operations all
    // refer to "c".
    ASSERT_EQ(post(port(), "/commit_user_set",
                   {{"changes",
                     {{{"type", "create_collection"},
                       {"collection_id", "c"},
                       {"collection", {{"id", "c"}, {"name", "Shared"}}}}}}},
                   "Bearer " + account.access_token)
                  .status,
              200);
    constexpr int sessions = 4;
    constexpr int commits = 15;
    std::vector<std::string> tokens;
    for (int s = 0; s < sessions; ++s) {
        // Every session trades the same login cookie token for an access token, so the tokens
        // belong to one account.
        tokens.push_back(
            post(port(), "/login_by_cookie_token", json::object{}, account.login_cookie_token).text("token"));
    }
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    for (int s = 0; s < sessions; ++s) {
        // s is captured by value because the loop goes on changing it; the rest is captured by
        // reference, which holds as the threads are joined before those variables go away.
        threads.emplace_back([&, s] {
            for (int i = 0; i < commits; ++i) {
                // Session and counter together make each id unique, for example r2-7, so a missing
                // request cannot be hidden by a repeated create.
                const auto id = "r" + std::to_string(s) + "-" + std::to_string(i);
                json::array changes{{{"type", "create_request"},
                                     {"request_id", id},
                                     {"collection_id", "c"},
                                     {"folder_id", nullptr},
                                     {"request", {{"id", id}, {"name", id}}}}};
                if (s % 2 == 1) {
                    // Odd sessions also rename the shared collection, so their commits touch one record.
                    changes.push_back({{"type", "update_collection"},
                                       {"collection_id", "c"},
                                       {"update_descriptor", {{"id", "c"}, {"name", "Shared " + id}}}});
                }
                if (post(port(), "/commit_user_set", {{"changes", changes}}, tokens[s]).status == 200) ++answered;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // 4 sessions with 15 commits each give 60 answers, and the same 60 requests below.
    EXPECT_EQ(answered.load(), sessions * commits);
    const auto workspace = get(port(), "/get_user_set", tokens[0]).data().at("workspace");
    EXPECT_EQ(workspace.at("collections").at(0).at("requests").as_array().size(),
              static_cast<std::size_t>(sessions * commits));
}

CORVANE_ON_BOTH_DATABASES(Concurrency);

}  // namespace
}  // namespace corvane::testing
