/*
 * Starts a server whose recorder policy comes from command-line flags, then checks that a client
 * which signs in reads the same policy back, in the sign-in answer and in its profile.
 */
#include <boost/json.hpp>

#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;

// The recorder's policy comes from the settings; the defaults (every host, no limits) are
// checked with the rest of the recorder's sign-in in account_flow_test.
class RecorderPolicy : public ServerTest {
protected:
    [[nodiscard]] std::vector<std::string> server_args() const override {
        // Both hosts travel as one comma-separated value and must come back as a two-element array
        // in the same order.
        return {"--recorder-allowed-host",        "*.shop.test,api.test",
                "--recorder-max-records",         "200",
                "--recorder-max-session-minutes", "30",
                "--recorder-complient-mode",      "1"};
    }
};

TEST_P(RecorderPolicy, ProfileAndSignInCarryTheConfiguredPolicy) {
    sign_up(port(), *sink, "policy@example.test", "policy-pass");
    const auto signed_in =
        post(port(), "/signin", {{"login_name", "policy@example.test"}, {"password", "policy-pass"}});
    ASSERT_EQ(signed_in.status, 200) << json::serialize(signed_in.envelope);
    EXPECT_EQ(signed_in.data().at("complient_mode").as_int64(), 1);

    const auto profile = get(port(), "/profile", signed_in.text("token"));
    ASSERT_EQ(profile.status, 200);
    const auto& p = profile.data().as_object();
    EXPECT_EQ(p.at("allowed_hosts"), (json::array{"*.shop.test", "api.test"}));
    EXPECT_EQ(p.at("max_records").as_int64(), 200);
    EXPECT_EQ(p.at("max_session_minutes").as_int64(), 30);
    EXPECT_EQ(p.at("complient_mode").as_int64(), 1);
    // No flag in server_args sets this field, so the check pins what the server reports without
    // one.
    EXPECT_EQ(p.at("record_only_current_tab").as_bool(), true);
}

// A TEST_P body runs only for the parameters an instantiation supplies.
CORVANE_ON_BOTH_DATABASES(RecorderPolicy);

}  // namespace
}  // namespace corvane::testing
