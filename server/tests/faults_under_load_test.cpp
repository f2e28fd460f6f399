#include <gtest/gtest.h>

#include <thread>

#include "support/fixture.hpp"
#include "support/load.hpp"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// A few clients saving, committing, reading and hitting a mock at once, and the server stopped
// under them: killed, or asked to stop.
class FaultsUnderLoad : public ServerTest {
protected:
    [[nodiscard]] std::vector<std::string> server_args() const override { return {"--signup-limit", "100"}; }

    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        auto accounts = sign_up_accounts(port(), *sink, 8, "load");
        const auto guid = create_mock(port(), accounts.front(), "users/1", R"({"id": 1, "name": "Ada"})");
        load = std::make_unique<Load>(
            port(), std::move(accounts),
            LoadOptions{.duration = 20s, .mock_target = "/m/" + guid + "/users/1", .password_signins = true});
        // Bounded: a few hundred calls, or the load's own time if the machine is that slow.
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (load->answered() < 300 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    }

    void restart() {
        server = std::make_unique<ServerProcess>(
            *storage, std::vector<std::string>{"--smtp-url", sink->url(), "--signup-limit", "100"});
    }

    void expect_nothing_lost() const {
        std::string lost;
        for (const auto& write : load->lost_writes(port())) lost += write + "\n";
        EXPECT_TRUE(lost.empty()) << lost;
    }

    void expect_no_server_errors() const {
        for (const auto& [call, figures] : load->figures()) EXPECT_EQ(figures.server_errors, 0) << load_call_name(call);
    }

    std::unique_ptr<Load> load;
};

TEST_P(FaultsUnderLoad, AKillLosesNoAcknowledgedSaveOrOperation) {
    server->kill_hard();
    load->wait();
    expect_no_server_errors();
    restart();
    expect_nothing_lost();
}

// Every request the server had read when the stop came is answered whole; the rest find the
// connection closed without a byte of an answer, as a client sees an idle connection end.
TEST_P(FaultsUnderLoad, AStopUnderLoadAnswersEveryRequestItRead) {
    EXPECT_EQ(server->terminate(), 0);
    load->wait();
    EXPECT_EQ(load->broken_answers(), 0);
    expect_no_server_errors();
    restart();
    expect_nothing_lost();
}

CORVANE_ON_BOTH_DATABASES(FaultsUnderLoad);

}  // namespace
}  // namespace corvane::testing
