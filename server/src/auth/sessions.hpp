#pragma once

#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <string>

#include "auth/password_queue.hpp"
#include "auth/rate_limiter.hpp"
#include "exec/blocking_pool.hpp"
#include "store/database.hpp"
#include "store/records.hpp"

namespace corvane::auth {

struct SessionSettings {
    std::chrono::seconds access_lifetime{3600};
    std::chrono::seconds login_cookie_lifetime{30LL * 24 * 3600};
    std::size_t failed_signin_limit = 10;  // per login name and per client address
    std::chrono::seconds failed_signin_window{15 * 60};
    std::size_t signin_limit = 100;  // successful password sign-ins per account
    std::chrono::seconds signin_window{3600};
};

struct SignedIn {
    store::Account account;
    std::string access_token;
    std::string login_cookie_token;  // empty when the sign-in reused one
};

// Sign-in, the two tokens and sign-out. A sign-in's tokens share its id: the login cookie
// token and every access token bought with it end together at sign-out. Functions that
// return a value block (call them from the blocking pool); sign_in is a coroutine that does
// its database steps there and its password check on the password queue. Refusals are thrown
// as Refusal (401 for bad credentials or tokens, 429 when limited, 503 when the password
// queue is full).
class Sessions {
public:
    Sessions(store::Database& database, exec::BlockingPool& blocking, PasswordQueue& passwords,
             SessionSettings settings);

    boost::asio::awaitable<SignedIn> sign_in(std::string login_name, std::string password, std::string peer_address);
    // A new access token for a valid login cookie token, of the same sign-in.
    SignedIn exchange_login_cookie(const std::string& login_cookie_token);
    // The account behind an Authorization header ("Bearer <token>" or the bare token).
    store::Account authenticate(std::string_view authorization);
    // Ends the sign-in of the access token: its login cookie token and all its access tokens.
    void sign_out(std::string_view authorization);

    // The login cookie token of a new sign-in of the account (sign-up, Google).
    std::string start_signin(store::Connection& db, const std::string& account_id) const;

private:
    struct Attempt;
    Attempt count_attempt(const std::string& login_name, const std::string& peer_address);
    SignedIn finish_sign_in(const Attempt& attempt, const PasswordQueue::Verdict& verdict,
                            const std::string& peer_address);
    std::string issue(store::Connection& db, const std::string& account_id, store::TokenKind kind,
                      const std::string& signin_id) const;

    store::Database& database_;
    exec::BlockingPool& blocking_;
    PasswordQueue& passwords_;
    SessionSettings settings_;
    RateLimiter failures_by_login_;
    RateLimiter failures_by_address_;
    RateLimiter signins_by_account_;
};

// The token of an Authorization header value: the text after "Bearer ", or the value itself.
std::string_view token_of(std::string_view authorization);

std::int64_t unix_now();

}  // namespace corvane::auth
