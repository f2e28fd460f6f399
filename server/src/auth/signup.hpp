#pragma once

#include <chrono>
#include <string>

#include "auth/rate_limiter.hpp"
#include "auth/sessions.hpp"
#include "mail/mailer.hpp"
#include "store/database.hpp"

namespace corvane::auth {

struct SignupSettings {
    std::chrono::seconds code_lifetime{600};
    std::int64_t max_wrong_codes = 5;
    std::int64_t workspace_seats = 5;
    std::size_t starts_per_address = 20;  // per hour
};

struct SignupStarted {
    std::string challenge_id;
    std::int64_t expires_in = 0;  // seconds
};

// E-mail sign-up: a challenge with a mailed six-digit code, then the account. start is a
// coroutine (database and mail on the blocking pool, the password on the password queue);
// confirm blocks.
class Signup {
public:
    Signup(store::Database& database, exec::BlockingPool& blocking, Sessions& sessions, PasswordQueue& passwords,
           mail::Mailer& mailer, SignupSettings settings);

    boost::asio::awaitable<SignupStarted> start(std::string name, std::string email, std::string password,
                                                std::string peer_address);
    // Creates the account and its workspace; returns a login cookie token.
    std::string confirm(const std::string& challenge_id, const std::string& code);

private:
    store::Database& database_;
    exec::BlockingPool& blocking_;
    Sessions& sessions_;
    PasswordQueue& passwords_;
    mail::Mailer& mailer_;
    SignupSettings settings_;
    RateLimiter starts_by_address_;
};

// Whether the text looks like one deliverable address (and is safe in a mail header).
bool plausible_email(std::string_view email);

}  // namespace corvane::auth
