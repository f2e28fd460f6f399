#include "auth/sessions.hpp"

#include <algorithm>
#include <cctype>

#include "auth/secrets.hpp"
#include "refusal.hpp"
#include "store/repositories.hpp"

namespace corvane::auth {

namespace {

Refusal unauthorized(const std::string& message = "Invalid or expired token") {
    return {http::Status::unauthorized, message};
}

std::string lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string_view token_of(std::string_view authorization) {
    while (!authorization.empty() && authorization.front() == ' ') authorization.remove_prefix(1);
    while (!authorization.empty() && authorization.back() == ' ') authorization.remove_suffix(1);
    constexpr std::string_view scheme = "bearer ";
    if (authorization.size() > scheme.size() &&
        std::ranges::equal(authorization.substr(0, scheme.size()), scheme,
                           [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
        authorization.remove_prefix(scheme.size());
    }
    return authorization;
}

Sessions::Sessions(store::Database& database, const PasswordHasher& passwords, SessionSettings settings)
    : database_(database),
      passwords_(passwords),
      settings_(settings),
      failures_by_login_("signin_failures_by_login", settings.failed_signin_limit, settings.failed_signin_window),
      failures_by_address_("signin_failures_by_address", settings.failed_signin_limit, settings.failed_signin_window) {}

std::string Sessions::issue(store::Connection& db, const std::string& account_id, store::TokenKind kind) const {
    const auto lifetime =
        kind == store::TokenKind::access ? settings_.access_lifetime : settings_.login_cookie_lifetime;
    auto token = new_token();
    store::tokens::insert(db, digest(token), account_id, kind, unix_now() + lifetime.count());
    return token;
}

SignedIn Sessions::sign_in(const std::string& login_name, const std::string& password,
                           const std::string& peer_address) {
    const auto login_key = lower(login_name);
    return database_.with([&](store::Connection& db) {
        if (!failures_by_login_.allows(db, login_key) || !failures_by_address_.allows(db, peer_address)) {
            throw Refusal(http::Status::too_many_requests, "Too many failed sign-ins; try again later");
        }
        const auto account = store::accounts::find_by_login(db, login_name);
        if (!account || !account->password_hash || !passwords_.verify(*account->password_hash, password)) {
            failures_by_login_.record(db, login_key);
            failures_by_address_.record(db, peer_address);
            throw unauthorized("Wrong login name or password");
        }
        failures_by_login_.forget(db, login_key);
        if (passwords_.needs_rehash(*account->password_hash)) {
            store::accounts::set_password_hash(db, account->id, passwords_.hash(password));
        }
        return db.transaction([&] {
            SignedIn signed_in{*account, issue(db, account->id, store::TokenKind::access),
                               issue(db, account->id, store::TokenKind::login_cookie)};
            return signed_in;
        });
    });
}

SignedIn Sessions::exchange_login_cookie(const std::string& login_cookie_token) {
    if (login_cookie_token.empty()) throw unauthorized("Missing login cookie token");
    return database_.with([&](store::Connection& db) {
        const auto account_id =
            store::tokens::account_of(db, digest(login_cookie_token), store::TokenKind::login_cookie, unix_now());
        if (!account_id) throw unauthorized("Invalid or expired login cookie token");
        const auto account = store::accounts::find(db, *account_id);
        if (!account) throw unauthorized();
        // Every exchange leaves an access token behind; the expired ones go here.
        store::tokens::delete_expired(db, unix_now());
        return SignedIn{*account, issue(db, account->id, store::TokenKind::access), {}};
    });
}

store::Account Sessions::authenticate(std::string_view authorization) {
    const auto token = token_of(authorization);
    if (token.empty()) throw unauthorized("Missing token");
    return database_.with([&](store::Connection& db) {
        const auto account_id = store::tokens::account_of(db, digest(token), store::TokenKind::access, unix_now());
        if (!account_id) throw unauthorized();
        auto account = store::accounts::find(db, *account_id);
        if (!account) throw unauthorized();
        return *account;
    });
}

void Sessions::sign_out(std::string_view authorization) {
    const auto token = token_of(authorization);
    database_.with([&](store::Connection& db) { store::tokens::revoke(db, digest(token)); });
}

}  // namespace corvane::auth
