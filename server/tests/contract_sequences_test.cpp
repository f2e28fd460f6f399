#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/canonical.hpp"
#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

// The web app's data layer writes these: {name, start, changes, expected}, where `expected`
// is the document its snapshot save would send for the state `changes` leads to.
std::vector<std::filesystem::path> sequence_files() {
    const std::filesystem::path dir = std::filesystem::path(CORVANE_SOURCE_DIR) / "contract" / "change-sequences";
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

class ContractSequences : public ServerTest {};

TEST_P(ContractSequences, CommittingTheClientsChangesGivesItsSnapshot) {
    const auto files = sequence_files();
    if (files.empty()) GTEST_SKIP() << "no change sequences in contract/change-sequences yet";
    const auto account = sign_up(port(), *sink, "contract@example.test");
    const auto token = "Bearer " + account.access_token;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const auto sequence = json::parse(text.str()).as_object();
        ASSERT_EQ(post(port(), "/save_user_set",
                       {{"payload", {{"workspace", sequence.at("start")}, {"dashboard", json::object{}}}}}, token)
                      .status,
                  200);
        const auto committed = post(port(), "/commit_user_set", {{"changes", sequence.at("changes")}}, token);
        ASSERT_EQ(committed.status, 200);
        for (const auto& result : committed.data().at("results").as_array()) {
            EXPECT_TRUE(result.at("success").as_bool()) << json::serialize(result);
        }
        auto actual = get(port(), "/get_user_set", token).data().at("workspace").as_object();
        // The server names the workspace (the client's id is not kept) and fills an empty name
        // with the workspace's own when it answers.
        const auto& expected = sequence.at("expected").as_object();
        actual["id"] = expected.contains("id") ? expected.at("id") : "";
        const auto* name = expected.if_contains("name");
        if (name == nullptr || (name->is_string() && name->as_string().empty())) actual["name"] = name ? *name : "";
        EXPECT_EQ(canonical(actual), canonical(sequence.at("expected")))
            << sequence.at("name").as_string() << "\n got:      " << json::serialize(canonical(actual))
            << "\n expected: " << json::serialize(canonical(sequence.at("expected")));
    }
}

CORVANE_ON_BOTH_DATABASES(ContractSequences);

}  // namespace
}  // namespace corvane::testing
