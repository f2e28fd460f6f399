#include <algorithm>
#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <thread>

#include "support/fixture.hpp"

namespace corvane::testing {
namespace {

namespace json = boost::json;
using Clock = std::chrono::steady_clock;

// Starts `count` threads that each make one call at (nearly) the same moment.
template <class Call>
std::vector<int> all_at_once(int count, Call call) {
    std::vector<int> statuses(static_cast<std::size_t>(count));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < count) std::this_thread::yield();
            statuses[static_cast<std::size_t>(i)] = call(i);
        });
    }
    for (auto& thread : threads) thread.join();
    return statuses;
}

int counted(const std::vector<int>& statuses, int status) {
    return static_cast<int>(std::ranges::count(statuses, status));
}

double median_ms(std::vector<double> samples) {
    std::ranges::sort(samples);
    return samples[samples.size() / 2];
}

template <class Call>
double timed_ms(Call call) {
    const auto start = Clock::now();
    call();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class SignInLimits : public ServerTest {};

// Each attempt is counted before its password is checked, so parallel ones cannot all pass.
TEST_P(SignInLimits, ParallelWrongPasswordsAndCodesStopAtTheLimit) {
    sign_up(port(), *sink, "raced@example.test", "the-password");
    const auto sign_ins = all_at_once(40, [&](int) {
        return post(port(), "/signin", {{"login_name", "raced@example.test"}, {"password", "wrong"}}).status;
    });
    EXPECT_LE(counted(sign_ins, 401), 10);
    EXPECT_EQ(counted(sign_ins, 401) + counted(sign_ins, 429) + counted(sign_ins, 503), 40);
    EXPECT_EQ(post(port(), "/signin", {{"login_name", "raced@example.test"}, {"password", "the-password"}}).status,
              429);

    const auto started = post(port(), "/email_signup_start",
                              {{"name", "C"}, {"email", "code@example.test"}, {"password", "long enough"}});
    ASSERT_EQ(started.status, 200);
    const auto code = sink->code_for("code@example.test");
    const auto wrong = code == "000000" ? "111111" : "000000";
    const auto confirms = all_at_once(40, [&](int) {
        return post(port(), "/email_signup_confirm", {{"challenge_id", started.text("challenge_id")}, {"pin", wrong}})
            .status;
    });
    EXPECT_LE(counted(confirms, 400), 5);
    EXPECT_EQ(counted(confirms, 400) + counted(confirms, 429), 40);
    EXPECT_EQ(
        post(port(), "/email_signup_confirm", {{"challenge_id", started.text("challenge_id")}, {"pin", code}}).status,
        429);
}

// Signing out ends the sign-in: its login cookie token buys no new access token.
TEST_P(SignInLimits, SignOutEndsEveryTokenOfThatSignInOnly) {
    sign_up(port(), *sink, "out@example.test", "out-password");
    const json::object credentials{{"login_name", "out@example.test"}, {"password", "out-password"}};
    const auto first = post(port(), "/signin", credentials);
    const auto second = post(port(), "/signin", credentials);
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(second.status, 200);
    const auto renewed = post(port(), "/login_by_cookie_token", json::object{}, first.text("login_cookie_token"));
    ASSERT_EQ(renewed.status, 200);

    ASSERT_EQ(post(port(), "/signout", json::object{}, renewed.text("token")).status, 200);
    for (const auto& token : {first.text("token"), renewed.text("token")})
        EXPECT_EQ(post(port(), "/prv_ack", json::object{}, token).status, 401);
    EXPECT_EQ(post(port(), "/login_by_cookie_token", json::object{}, first.text("login_cookie_token")).status, 401);
    EXPECT_EQ(post(port(), "/login_by_cookie_token", {{"login_cookie_token", first.text("login_cookie_token")}}).status,
              401);
    // The other sign-in of the same account goes on.
    EXPECT_EQ(post(port(), "/prv_ack", json::object{}, second.text("token")).status, 200);
    EXPECT_EQ(post(port(), "/login_by_cookie_token", json::object{}, second.text("login_cookie_token")).status, 200);
}

CORVANE_ON_BOTH_DATABASES(SignInLimits);

class SuccessfulSignInLimit : public ServerTest {
    [[nodiscard]] std::vector<std::string> server_args() const override { return {"--signin-limit", "2"}; }
};

TEST_P(SuccessfulSignInLimit, AnAccountSignsInAtMostTheLimitPerHour) {
    sign_up(port(), *sink, "often@example.test", "often-password");
    const json::object credentials{{"login_name", "often@example.test"}, {"password", "often-password"}};
    EXPECT_EQ(post(port(), "/signin", credentials).status, 200);
    EXPECT_EQ(post(port(), "/signin", credentials).status, 200);
    const auto third = post(port(), "/signin", credentials);
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.envelope.at("msg").as_string(), "Too many sign-ins to this account; try again later");
}

CORVANE_ON_BOTH_DATABASES(SuccessfulSignInLimit);

// Hashes at the production cost on one thread, so a handful of sign-in loops saturate it.
class PasswordHashing : public ServerTest {
    [[nodiscard]] std::vector<std::string> server_args() const override {
        return {"--password-hash-memory", "64",      "--hash-workers",         "1",      "--workers", "4",
                "--signin-limit",         "1000000", "--signin-failure-limit", "1000000"};
    }
};

// Whether a login exists does not show in how long a wrong password takes: unknown logins are
// checked against a stand-in hash as well.
TEST_P(PasswordHashing, UnknownLoginsCostAHashLikeKnownOnes) {
    sign_up(port(), *sink, "known@example.test", "known-password");
    const auto attempt = [&](const char* login) {
        return timed_ms([&] {
            EXPECT_EQ(post(port(), "/signin", {{"login_name", login}, {"password", "wrong"}}).status, 401);
        });
    };
    std::vector<double> known;
    std::vector<double> unknown;
    for (int i = 0; i < 5; ++i) {
        known.push_back(attempt("known@example.test"));
        unknown.push_back(attempt("unknown@example.test"));
    }
    // Without the hash an unknown login answers about a hundred times faster.
    EXPECT_GT(median_ms(unknown), median_ms(known) / 4) << median_ms(unknown) << " ms against " << median_ms(known);
}

// Hashing has threads of its own and a bounded queue: a flood of sign-ins gets some quick
// refusals, and other users' reads do not wait behind it.
TEST_P(PasswordHashing, ReadsStayServedWhileSignInsSaturateHashing) {
    const auto reader = "Bearer " + sign_up(port(), *sink, "reader@example.test").access_token;
    sign_up(port(), *sink, "flood@example.test", "flood-password");
    const json::object credentials{{"login_name", "flood@example.test"}, {"password", "flood-password"}};
    std::vector<double> alone;
    for (int i = 0; i < 3; ++i) alone.push_back(timed_ms([&] { post(port(), "/signin", credentials); }));
    const auto one_hash = median_ms(alone);

    std::atomic<bool> stop{false};
    std::atomic<int> signed_in{0};
    std::atomic<int> busy{0};
    std::vector<std::thread> flood;
    for (int i = 0; i < 16; ++i) {
        flood.emplace_back([&] {
            while (!stop) {
                const auto answer = post(port(), "/signin", credentials);
                if (answer.status == 200) ++signed_in;
                if (answer.status == 503 &&
                    answer.envelope.at("msg").as_string() == "The server is busy checking passwords; try again shortly")
                    ++busy;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<double> reads;
    for (int i = 0; i < 20; ++i) {
        reads.push_back(timed_ms([&] { EXPECT_EQ(get(port(), "/get_user_set", reader).status, 200); }));
    }
    stop = true;
    for (auto& thread : flood) thread.join();

    EXPECT_GT(signed_in.load(), 0);
    EXPECT_GT(busy.load(), 0);
    // Sharing threads with hashing, a read waited for several hashes.
    EXPECT_LT(median_ms(reads), one_hash) << median_ms(reads) << " ms per read, " << one_hash << " ms per hash";
}

CORVANE_ON_BOTH_DATABASES(PasswordHashing);

class GoogleLoginLimit : public ServerTest {
    [[nodiscard]] std::vector<std::string> server_args() const override {
        return {"--google-login-limit",   "2",
                "--google-client-id",     "client",
                "--google-discovery-url", "http://127.0.0.1:9/.well-known/openid-configuration"};
    }
};

// Each start keeps a pending state, so one address may start only a few at a time.
TEST_P(GoogleLoginLimit, StartsArePerClientAddressLimited) {
    const json::object body{{"as_json", true}, {"redirect_uri", "http://127.0.0.1:53682"}, {"is_desktop", true}};
    // The provider is unreachable, so the starts that pass the limit fail further on.
    EXPECT_EQ(post(port(), "/google_login", body).status, 502);
    EXPECT_EQ(post(port(), "/google_login", body).status, 502);
    const auto limited = post(port(), "/google_login", body);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.envelope.at("msg").as_string(), "Too many Google sign-ins from this address; try again later");
}

INSTANTIATE_TEST_SUITE_P(Databases, GoogleLoginLimit, ::testing::Values(Backend::sqlite), backend_name);

}  // namespace
}  // namespace corvane::testing
