/*
 * Signs callers in through Google in two calls. The first asks the broker for the page to open;
 * the second hands the broker the returned state and code, finds or creates the account for the
 * verified address, and issues a login cookie token. Account and sign-in are written together, and
 * an invitation is joined only afterwards, so a refused invitation cannot undo them.
 */
#include "api/google_api.hpp"

#include <spdlog/spdlog.h>

#include <tuple>

#include "auth/accounts.hpp"
#include "auth/rate_limiter.hpp"
#include "refusal.hpp"
#include "store/repositories.hpp"
#include "util/text.hpp"

namespace corvane::api {

namespace json = boost::json;

namespace {

struct GoogleAccount {
    store::Account account;
    bool created = false;
};

// The account with the verified address, created (with its own workspace) when there is none.
GoogleAccount find_or_create(store::Connection& db, const oidc::VerifiedIdentity& identity, std::int64_t seats) {
    if (auto existing = store::accounts::find_by_login(db, identity.email)) {
        // A login name that merely looks like the address is not proof of owning it.
        if (!util::equals_ignoring_case(existing->email, identity.email))
            throw Refusal(http::Status::conflict, "This e-mail address is used as another account's login name");
        return {*existing, false};
    }
    // Without a name the nick is the part before the "@": its index is also the length to keep, so
    // an "@" at index 7 keeps the first 7 characters.
    const auto nick = identity.name.empty() ? identity.email.substr(0, identity.email.find('@')) : identity.name;
    // The address serves as both login name and e-mail, and the account starts without a password
    // hash.
    return {auth::create_account(db, {identity.email, identity.email, nick, std::nullopt}, seats), true};
}

}  // namespace

void add_google_endpoints(Endpoints& endpoints, GoogleSignIn google) {
    // As long as a pending state lives: one address holds at most this many at a time.
    const auth::RateLimiter starts_by_address("google_starts_by_address", google.starts_per_address,
                                              std::chrono::minutes(10));
    // The copied struct still holds references, so the broker, sessions, database and invitations
    // must outlive the endpoints.
    endpoints.post("/google_login", Access::anyone, [google, starts_by_address](Call& call) -> json::value {
        // The limit is asked before the broker starts anything, so a refused address adds no
        // pending state.
        google.database.with([&](store::Connection& db) {
            if (!starts_by_address.admit(db, call.context.peer_address)) {
                throw Refusal(http::Status::too_many_requests,
                              "Too many Google sign-ins from this address; try again later");
            }
        });
        // An absent invitation becomes an empty string, the value the callback tests to skip
        // joining.
        const auto invite = optional_text_member(call.body, "invite_id").value_or("");
        const auto started = google.broker.start(text_member(call.body, "redirect_uri"),
                                                 optional_flag_member(call.body, "is_desktop"), invite);
        if (started.failure)
            throw Refusal(static_cast<http::Status>(started.failure->http_status), started.failure->message);
        return json::object{{"url", started.url}};
    });

    endpoints.post("/google_callback", Access::anyone, [google](Call& call) -> json::value {
        // The broker finishes before this handler takes a connection, so the exchange does not
        // hold one from database.with().
        const auto finished =
            google.broker.finish(text_member(call.body, "state"), text_member(call.body, "code"),
                                 text_member(call.body, "redirect_uri"), optional_flag_member(call.body, "is_desktop"));
        if (finished.failure) {
            spdlog::warn("event=google_signin_refused request_id={} reason=\"{}\"", call.context.request_id,
                         finished.failure->message);
            throw Refusal(static_cast<http::Status>(finished.failure->http_status), finished.failure->message);
        }
        const auto& identity = finished.identity;
        auto [account, created, token] = google.database.with([&](store::Connection& db) {
            // One transaction covers the account, its workspace and the sign-in, so a failure in
            // start_signin() leaves no new account behind.
            return db.transaction([&] {
                auto found = find_or_create(db, identity, google.workspace_seats);
                auto issued = google.sessions.start_signin(db, found.account.id);
                return std::tuple{std::move(found.account), found.created, std::move(issued)};
            });
        });
        if (!identity.invite_id.empty()) {
            // The sign-in stands even when the invitation no longer does; the join page reports that.
            try {
                google.invitations.join(account, identity.invite_id);
            } catch (const Refusal& refusal) {
                spdlog::info("event=google_signin_invite_not_joined request_id={} reason=\"{}\"",
                             call.context.request_id, refusal.what());
            }
        }
        return json::object{{"login_cookie_token", token}, {"is_new_user", created}};
    });
}

}  // namespace corvane::api
