/*
 * Registers an account in two calls. The first validates the input, counts the client address,
 * hashes the password, stores a challenge with the details the account will need and mails its
 * code. The second takes the challenge id and the code, counts the guess, and on a match turns the
 * challenge into an account and a login cookie token. The stored challenge row is what links the
 * two calls.
 */
#include "auth/signup.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "auth/accounts.hpp"
#include "auth/secrets.hpp"
#include "refusal.hpp"
#include "store/repositories.hpp"
#include "util/text.hpp"

namespace corvane::auth {

namespace {

constexpr std::size_t min_password_characters = 8;

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), which gives one per
// code point: "é" is 0xC3 0xA9 and counts once. The encoding itself is not validated.
std::size_t utf8_characters(std::string_view text) {
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

Refusal bad_request(const std::string& message) {
    return {http::Status::bad_request, message};
}

// Bound to the challenge, so equal codes of two challenges have different digests.
std::string code_digest(const std::string& challenge_id, const std::string& code) {
    return digest(challenge_id + ":" + code);
}

}  // namespace

// A shape check, not a full address grammar: exactly one @ with text on both sides, and a domain
// that neither starts nor ends with a dot. "a@b" passes; "@b", "a@b@c" and "a@b." do not.
bool plausible_email(std::string_view email) {
    if (email.size() > 254) return false;
    const auto at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
    const auto domain = email.substr(at + 1);
    if (domain.empty() || domain.front() == '.' || domain.back() == '.') return false;
    return std::ranges::none_of(email, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // The comparison with the space also catches CR and LF, so an accepted address cannot
        // begin a new line in a mail header. Bytes from 0x80 up are let through.
        return byte <= ' ' || c == '<' || c == '>' || c == '(' || c == ')' || c == ',' || c == ';' || c == '"' ||
               byte == 0x7F;
    });
}

Signup::Signup(store::Database& database, exec::BlockingPool& blocking, Sessions& sessions, PasswordQueue& passwords,
               mail::Mailer& mailer, SignupSettings settings)
    : database_(database),
      blocking_(blocking),
      sessions_(sessions),
      passwords_(passwords),
      mailer_(mailer),
      settings_(settings),
      starts_by_address_("signup_starts_by_address", settings.starts_per_address, std::chrono::hours(1)) {}

boost::asio::awaitable<SignupStarted> Signup::start(std::string name, std::string email_input, std::string password,
                                                    std::string peer_address) {
    const std::string nick_name{util::trim_space(name)};
    const std::string email{util::trim_space(email_input)};
    if (nick_name.empty()) throw bad_request("Name is required");
    if (nick_name.size() > 200) throw bad_request("Name is too long");
    if (!plausible_email(email)) throw bad_request("E-mail address is not valid");
    if (utf8_characters(password) < min_password_characters) {
        throw bad_request("Password must have at least 8 characters");
    }
    if (password.size() > 1024) throw bad_request("Password is too long");
    // Runs after the input checks, so a malformed form uses up none of the address's starts, and
    // before the hashing, so a refused address costs no Argon2 work.
    co_await blocking_.run([&] {
        database_.with([&](store::Connection& db) {
            if (!starts_by_address_.admit(db, peer_address)) {
                throw Refusal(http::Status::too_many_requests, "Too many sign-ups from this address; try again later");
            }
        });
    });
    auto password_hash = co_await passwords_.hash(password);
    co_return co_await blocking_.run([&] {
        // The empty field is code_hash. It is filled in below because the digest includes the
        // challenge's own id.
        store::SignupChallenge challenge{
            new_uuid(), nick_name, email, std::move(password_hash), {}, unix_now() + settings_.code_lifetime.count()};
        const auto code = new_code();
        challenge.code_hash = code_digest(challenge.id, code);
        database_.with([&](store::Connection& db) {
            // An early answer for the usual case. The address can still be taken before the code
            // arrives, which confirm handles through UniqueViolation.
            if (store::accounts::email_taken(db, email)) {
                throw Refusal(http::Status::conflict, "This e-mail address is already registered");
            }
            store::challenges::delete_expired(db, unix_now());
            store::challenges::insert(db, challenge);
        });
        try {
            // Sent after the database step, so no connection is borrowed during the SMTP exchange.
            // If sending fails, the stored challenge remains, but the client never receives its id
            // and it is left to expire.
            mailer_.send({email, "Your Corvane sign-up code",
                          "Your Corvane sign-up code is " + code + ".\r\nIt is valid for " +
                              std::to_string(settings_.code_lifetime.count() / 60) + " minutes."});
        } catch (const std::exception& error) {
            spdlog::error("event=mail_failed what=\"{}\"", error.what());
            throw Refusal(http::Status::bad_gateway, "The sign-up code could not be sent; try again later");
        }
        return SignupStarted{challenge.id, settings_.code_lifetime.count()};
    });
}

std::string Signup::confirm(const std::string& challenge_id, const std::string& code) {
    return database_.with([&](store::Connection& db) {
        const auto challenge = store::challenges::find(db, challenge_id);
        if (!challenge || challenge->consumed) throw bad_request("Unknown or used sign-up challenge");
        // The expiry second itself is already too late: with a lifetime of 600, a challenge made
        // at 1000 is refused from 1600 on.
        if (challenge->expires_at <= unix_now()) throw Refusal(http::Status::gone, "The sign-up code has expired");
        // Counted before the code is compared, so parallel guesses cannot pass the limit; a
        // right code consumes the challenge, so its count no longer matters.
        if (!store::challenges::count_attempt(db, challenge->id, settings_.max_wrong_codes)) {
            throw Refusal(http::Status::too_many_requests, "Too many wrong codes; start the sign-up again");
        }
        // Hashes the entered code with the challenge id, as start did, and compares digests;
        // spaces around a pasted code are ignored.
        if (!same_secret(code_digest(challenge->id, std::string{util::trim_space(code)}), challenge->code_hash)) {
            throw bad_request("Wrong code");
        }
        try {
            return db.transaction([&] {
                // The challenge was read outside this transaction, so another confirmation may
                // have used it since; the result of consume decides which one creates the account.
                if (!store::challenges::consume(db, challenge->id)) {
                    throw bad_request("Unknown or used sign-up challenge");
                }
                // The e-mail address doubles as the login name.
                const auto account =
                    create_account(db, {challenge->email, challenge->email, challenge->name, challenge->password_hash},
                                   settings_.workspace_seats);
                return sessions_.start_signin(db, account.id);
            });
        } catch (const store::UniqueViolation&) {
            // Reached, for example, when two challenges were started for one address before either
            // was confirmed: the second confirmation ends here.
            throw Refusal(http::Status::conflict, "This e-mail address is already registered");
        }
    });
}

}  // namespace corvane::auth
