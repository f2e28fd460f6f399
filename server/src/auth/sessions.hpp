#pragma once

#include <chrono>
#include <string>

#include "auth/passwords.hpp"
#include "auth/rate_limiter.hpp"
#include "store/database.hpp"
#include "store/records.hpp"

namespace corvane::auth {

struct SessionSettings {
    std::chrono::seconds access_lifetime{3600};
    std::chrono::seconds login_cookie_lifetime{30LL * 24 * 3600};
    std::size_t failed_signin_limit = 10;  // per login name and per client address
    std::chrono::seconds failed_signin_window{15 * 60};
};

struct SignedIn {
    store::Account account;
    std::string access_token;
    std::string login_cookie_token;  // empty when the sign-in reused one
};

// Sign-in, the two tokens and sign-out. Every function blocks: call from the blocking pool.
// Refusals are thrown as Refusal (401 for bad credentials or tokens, 429 when limited).
class Sessions {
public:
    Sessions(store::Database& database, const PasswordHasher& passwords, SessionSettings settings);

    SignedIn sign_in(const std::string& login_name, const std::string& password, const std::string& peer_address);
    // A new access token for a valid login cookie token.
    SignedIn exchange_login_cookie(const std::string& login_cookie_token);
    // The account behind an Authorization header ("Bearer <token>" or the bare token).
    store::Account authenticate(std::string_view authorization);
    void sign_out(std::string_view authorization);

    // Issues a token of that kind for the account (also used by sign-up and other sign-ins).
    std::string issue(store::Connection& db, const std::string& account_id, store::TokenKind kind) const;

private:
    store::Database& database_;
    const PasswordHasher& passwords_;
    SessionSettings settings_;
    RateLimiter failures_by_login_;
    RateLimiter failures_by_address_;
};

// The token of an Authorization header value: the text after "Bearer ", or the value itself.
std::string_view token_of(std::string_view authorization);

std::int64_t unix_now();

}  // namespace corvane::auth
