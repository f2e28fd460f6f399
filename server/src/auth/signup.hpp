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

// E-mail sign-up: a challenge with a mailed six-digit code, then the account. Blocking.
class Signup {
public:
    Signup(store::Database& database, Sessions& sessions, const PasswordHasher& passwords, mail::Mailer& mailer,
           SignupSettings settings);

    SignupStarted start(const std::string& name, const std::string& email, const std::string& password,
                        const std::string& peer_address);
    // Creates the account and its workspace; returns a login cookie token.
    std::string confirm(const std::string& challenge_id, const std::string& code);

private:
    store::Database& database_;
    Sessions& sessions_;
    const PasswordHasher& passwords_;
    mail::Mailer& mailer_;
    SignupSettings settings_;
    RateLimiter starts_by_address_;
};

// Whether the text looks like one deliverable address (and is safe in a mail header).
bool plausible_email(std::string_view email);

}  // namespace corvane::auth
