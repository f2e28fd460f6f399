/*
 * Turns a login name and password into an access token and a login cookie token, and later
 * resolves, exchanges or revokes tokens by their digests. A password sign-in has three steps:
 * count the attempt as a failure and choose a hash, check the password on the password queue, then
 * take the failure back and issue both tokens. The first and last steps run on the blocking pool,
 * and an Attempt carries what they share.
 */
#include "auth/sessions.hpp"

#include "auth/secrets.hpp"
#include "refusal.hpp"
#include "store/repositories.hpp"
#include "util/text.hpp"

namespace corvane::auth {

namespace {

Refusal unauthorized(const std::string& message = "Invalid or expired token") {
    return {http::Status::unauthorized, message};
}

}  // namespace

std::int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "Bearer abc" and " abc " both give "abc"; the scheme matches in any letter case. The result is a
// view into the caller's text, which must outlive it.
std::string_view token_of(std::string_view authorization) {
    while (!authorization.empty() && authorization.front() == ' ') authorization.remove_prefix(1);
    while (!authorization.empty() && authorization.back() == ' ') authorization.remove_suffix(1);
    constexpr std::string_view scheme = "bearer ";
    if (authorization.size() > scheme.size() &&
        util::equals_ignoring_case(authorization.substr(0, scheme.size()), scheme)) {
        authorization.remove_prefix(scheme.size());
    }
    return authorization;
}

// What the first database step hands to the password check and the last step. The account stays
// empty for an unknown login and for an account without a password, and an empty account fails the
// sign-in whatever the verdict says.
struct Sessions::Attempt {
    std::string login_key;
    std::optional<store::Account> account;  // with a password
    std::string hash;                       // the account's, or the stand-in hash
};

Sessions::Sessions(store::Database& database, exec::BlockingPool& blocking, PasswordQueue& passwords,
                   SessionSettings settings)
    : database_(database),
      blocking_(blocking),
      passwords_(passwords),
      settings_(settings),
      failures_by_login_("signin_failures_by_login", settings.failed_signin_limit, settings.failed_signin_window),
      failures_by_address_("signin_failures_by_address", settings.failed_signin_limit, settings.failed_signin_window),
      signins_by_account_("signins_by_account", settings.signin_limit, settings.signin_window) {}

std::string Sessions::issue(store::Connection& db, const std::string& account_id, store::TokenKind kind,
                            const std::string& signin_id) const {
    const auto lifetime =
        kind == store::TokenKind::access ? settings_.access_lifetime : settings_.login_cookie_lifetime;
    // The plain token exists just in the return value; the database gets its digest, so a lost
    // token cannot be read back from there.
    auto token = new_token();
    store::tokens::insert(db, digest(token), account_id, kind, unix_now() + lifetime.count(), signin_id);
    return token;
}

// Opens a sign-in under a fresh id with a login cookie token alone; its access tokens come from
// exchange_login_cookie.
std::string Sessions::start_signin(store::Connection& db, const std::string& account_id) const {
    return issue(db, account_id, store::TokenKind::login_cookie, new_uuid());
}

Sessions::Attempt Sessions::count_attempt(const std::string& login_name, const std::string& peer_address) {
    // The lower-cased name is the limiter key, so "Ann" and "ann" share one failure count.
    Attempt attempt{util::ascii_lower(login_name), std::nullopt, passwords_.stand_in_hash()};
    return database_.with([&](store::Connection& db) {
        // Counted as a failure before the password is checked, so parallel attempts cannot all
        // pass the limit; a success takes it back.
        const bool login_admitted = failures_by_login_.admit(db, attempt.login_key);
        // Both counters are raised before either result is tested; combining the calls with &&
        // would leave the address uncounted once the login is over its limit.
        const bool address_admitted = failures_by_address_.admit(db, peer_address);
        if (!login_admitted || !address_admitted) {
            throw Refusal(http::Status::too_many_requests, "Too many failed sign-ins; try again later");
        }
        auto account = store::accounts::find_by_login(db, login_name);
        if (account && account->password_hash) {
            // Looks without counting, because the password is not yet known to be right.
            // finish_sign_in does the counting.
            if (signins_by_account_.exhausted(db, account->id)) {
                throw Refusal(http::Status::too_many_requests, "Too many sign-ins to this account; try again later");
            }
            attempt.hash = *account->password_hash;
            attempt.account = std::move(account);
        }
        return attempt;
    });
}

boost::asio::awaitable<SignedIn> Sessions::sign_in(std::string login_name, std::string password,
                                                   std::string peer_address) {
    // The lambdas capture by reference. The parameters and results they use live in this
    // coroutine's frame, which stays in place while it waits for the work.
    const auto attempt = co_await blocking_.run([&] { return count_attempt(login_name, peer_address); });
    // Unknown logins are checked against the stand-in hash: the answer takes as long either way.
    const auto verdict = co_await passwords_.check(attempt.hash, password);
    co_return co_await blocking_.run([&] { return finish_sign_in(attempt, verdict, peer_address); });
}

SignedIn Sessions::finish_sign_in(const Attempt& attempt, const PasswordQueue::Verdict& verdict,
                                  const std::string& peer_address) {
    // An unknown login, an account without a password and a wrong password get the same answer, so
    // the reply does not tell which logins exist.
    if (!attempt.account || !verdict.matches) throw unauthorized("Wrong login name or password");
    const auto& account = *attempt.account;
    return database_.with([&](store::Connection& db) {
        // A success clears the login's failures but gives the address back only the one counted
        // for this attempt. An address with 7 failures goes to 8 during the check and returns to
        // 7, so signing in to one account does not wipe out failures against others.
        failures_by_login_.forget(db, attempt.login_key);
        failures_by_address_.uncount(db, peer_address);
        // This is the deciding count: parallel sign-ins may all have passed the earlier exhausted
        // check, which reserves nothing.
        if (!signins_by_account_.admit(db, account.id)) {
            throw Refusal(http::Status::too_many_requests, "Too many sign-ins to this account; try again later");
        }
        if (verdict.rehashed) store::accounts::set_password_hash(db, account.id, *verdict.rehashed);
        // Both tokens carry the same sign-in id, which lets sign_out end them together.
        return db.transaction([&] {
            const auto signin_id = new_uuid();
            SignedIn signed_in{account, issue(db, account.id, store::TokenKind::access, signin_id),
                               issue(db, account.id, store::TokenKind::login_cookie, signin_id)};
            return signed_in;
        });
    });
}

SignedIn Sessions::exchange_login_cookie(const std::string& login_cookie_token) {
    if (login_cookie_token.empty()) throw unauthorized("Missing login cookie token");
    return database_.with([&](store::Connection& db) {
        const auto holder =
            store::tokens::holder_of(db, digest(login_cookie_token), store::TokenKind::login_cookie, unix_now());
        if (!holder) throw unauthorized("Invalid or expired login cookie token");
        const auto account = store::accounts::find(db, holder->account_id);
        if (!account) throw unauthorized();
        // Every exchange leaves an access token behind; the expired ones go here.
        store::tokens::delete_expired(db, unix_now());
        auto signin_id = holder->signin_id;
        if (signin_id.empty()) {
            // A cookie token from before sign-ins had ids: its sign-in gets one now.
            signin_id = new_uuid();
            // Stored on the cookie token as well, so later exchanges reuse this id rather than
            // each making another.
            store::tokens::set_signin(db, digest(login_cookie_token), signin_id);
        }
        // The last field is left empty because the caller goes on using the cookie token it
        // already holds.
        return SignedIn{*account, issue(db, account->id, store::TokenKind::access, signin_id), {}};
    });
}

store::Account Sessions::authenticate(std::string_view authorization) {
    const auto token = token_of(authorization);
    if (token.empty()) throw unauthorized("Missing token");
    return database_.with([&](store::Connection& db) {
        // Asks for the access kind, as the exchange asks for the login cookie kind, so each token
        // is looked up for its own purpose.
        const auto holder = store::tokens::holder_of(db, digest(token), store::TokenKind::access, unix_now());
        if (!holder) throw unauthorized();
        auto account = store::accounts::find(db, holder->account_id);
        if (!account) throw unauthorized();
        return *account;
    });
}

void Sessions::sign_out(std::string_view authorization) {
    // A missing token is not refused here, unlike in authenticate; its digest is passed on like
    // any other.
    const auto token = token_of(authorization);
    database_.with([&](store::Connection& db) { store::tokens::revoke_signin(db, digest(token)); });
}

}  // namespace corvane::auth
