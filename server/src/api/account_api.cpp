/*
 * Turns HTTP calls for sign-in, sign-up, sign-out and the profile into calls on the session,
 * signup and store objects, and shapes their results as JSON. Sign-up ends in a login cookie
 * token, which the cookie exchange turns into an access token; a password sign-in returns both at
 * once. The handlers keep references to the objects given at registration, so those must outlive
 * the endpoints.
 */
#include "api/account_api.hpp"

#include <boost/json/array.hpp>

#include "refusal.hpp"
#include "store/repositories.hpp"

namespace corvane::api {

namespace json = boost::json;

namespace {

// The identifiers the recorder keeps after a sign-in.
json::object account_identifiers(const store::Account& account, const RecorderPolicy& recorder) {
    // Shared by the password sign-in and the cookie exchange, so both replies carry the same
    // identifiers. `project_id` is the account's current workspace, and the key names are part of
    // the response.
    return {{"project_id", account.current_workspace_id},
            {"user_id", account.id},
            {"user_type", "user"},
            {"complient_mode", recorder.complient_mode}};
}

// The recorder shows a first, last and full name; the account has one display name.
void add_names(json::object& data, const store::Account& account) {
    const auto& full = account.nick_name;
    const auto space = full.find(' ');
    data["login_name"] = account.login_name;
    data["email"] = account.email;
    data["nick_name"] = full;
    data["name"] = full;
    data["full_name"] = full;
    // Splits at the first space: "One Two Three" gives "One" and "Two Three". Without a space
    // `find` returns npos, so the first name is the whole string and the last name is empty.
    data["first_name"] = full.substr(0, space);
    data["last_name"] = space == std::string::npos ? std::string{} : full.substr(space + 1);
}

// Gives an object with one key, the current workspace's id, holding the array of its seats. If the
// workspace is not found the object is empty, not an error.
json::object seat_map(store::Connection& db, const store::Account& caller) {
    json::object map;
    const auto& workspace_id = caller.current_workspace_id;
    const auto workspace = store::workspaces::find(db, workspace_id);
    if (!workspace) return map;
    json::array seats;
    for (const auto& seat : store::workspaces::seats(db, workspace_id)) {
        // A seat without an account is still listed, with a null `user_id` and no name or email
        // keys. The two flags are the numbers 1 and 0, not booleans.
        json::object record{{"idx", seat.idx},
                            {"user_id", seat.account_id ? json::value(*seat.account_id) : json::value(nullptr)},
                            {"is_my_seat", seat.account_id == caller.id ? 1 : 0},
                            {"is_owner", seat.account_id == workspace->owner_id ? 1 : 0}};
        if (seat.account_id) {
            record["nick_name"] = seat.nick_name;
            record["email"] = seat.email;
        }
        seats.push_back(std::move(record));
    }
    map[workspace_id] = std::move(seats);
    return map;
}

json::object profile(store::Database& database, const store::Account& caller, const RecorderPolicy& recorder) {
    // Only the seat lookup needs the database, so the connection is used just inside this
    // callback; the rest comes from the caller and the policy.
    json::object data = database.with([&](store::Connection& db) {
        return json::object{{"enable_invite", true}, {"workspace", seat_map(db, caller)}};
    });
    add_names(data, caller);
    // What the recorder enforces; one policy, from the settings, for every account.
    json::array hosts;
    for (const auto& rule : recorder.allowed_hosts) hosts.emplace_back(rule);
    data["allowed_hosts"] = std::move(hosts);
    data["max_records"] = recorder.max_records;
    data["max_session_minutes"] = recorder.max_session_minutes;
    data["complient_mode"] = recorder.complient_mode;
    // Fixed for every account, unlike the values above, which come from the policy.
    data["record_only_current_tab"] = true;
    return data;
}

}  // namespace

void add_account_endpoints(Endpoints& endpoints, auth::Sessions& sessions, auth::Signup& signup,
                           store::Database& database, const RecorderPolicy& recorder) {
    // The captured references live in the lambda object, not in the coroutine's frame, so the
    // registered handler must stay alive while a call is suspended in `sign_in`.
    endpoints.post_async(
        "/signin", Access::anyone, [&sessions, &recorder](Call& call) -> boost::asio::awaitable<json::value> {
            const auto signed_in = co_await sessions.sign_in(
                text_member(call.body, "login_name"), text_member(call.body, "password"), call.context.peer_address);
            auto data = account_identifiers(signed_in.account, recorder);
            // The cookie token can later be exchanged at /login_by_cookie_token for a new access
            // token; `token` is the access token for use now.
            data["login_cookie_token"] = signed_in.login_cookie_token;
            data["token"] = signed_in.access_token;
            add_names(data, signed_in.account);
            co_return data;
        });

    // The web app sends the cookie token as the whole Authorization header; the recorder in
    // the body.
    endpoints.post("/login_by_cookie_token", Access::anyone, [&sessions, &recorder](Call& call) -> json::value {
        // The header wins, and the body is looked at only when the header yields no token. If
        // neither has one, the empty string is passed on and `exchange_login_cookie` decides the
        // outcome.
        std::string cookie_token(auth::token_of(call.authorization()));
        if (cookie_token.empty()) cookie_token = optional_text_member(call.body, "login_cookie_token").value_or("");
        const auto signed_in = sessions.exchange_login_cookie(cookie_token);
        auto data = account_identifiers(signed_in.account, recorder);
        // Unlike /signin, this reply carries no names and no cookie token, so the client keeps the
        // one it sent.
        data["token"] = signed_in.access_token;
        return data;
    });

    // Does no work of its own: a caller that passes the signed-in check gets an empty object.
    endpoints.post("/prv_ack", Access::signed_in, [](Call&) -> json::value { return json::object{}; });

    // Ends the whole sign-in: the login cookie token of the same sign-in buys no new access token.
    endpoints.post("/signout", Access::signed_in, [&sessions](Call& call) -> json::value {
        // Takes the Authorization value as it came, without the `token_of` step used for the
        // cookie exchange.
        sessions.sign_out(call.authorization());
        return json::object{};
    });

    endpoints.post_async(
        "/email_signup_start", Access::anyone, [&signup](Call& call) -> boost::asio::awaitable<json::value> {
            const auto started = co_await signup.start(text_member(call.body, "name"), text_member(call.body, "email"),
                                                       text_member(call.body, "password"), call.context.peer_address);
            // The client must keep `challenge_id` and send it back with the pin to
            // /email_signup_confirm, since this reply signs nobody in.
            co_return json::object{{"challenge_id", started.challenge_id}, {"expires_in", started.expires_in}};
        });

    endpoints.post("/email_signup_confirm", Access::anyone, [&signup](Call& call) -> json::value {
        const auto token = signup.confirm(text_member(call.body, "challenge_id"), text_member(call.body, "pin"));
        // No access token is returned here; the client gets one by passing this token to
        // /login_by_cookie_token.
        return json::object{{"login_cookie_token", token}};
    });

    endpoints.get("/profile", Access::signed_in, [&database, &recorder](Call& call) -> json::value {
        return profile(database, call.caller(), recorder);
    });
}

}  // namespace corvane::api
