/*
 * Keeps pending sign-ins in the signin_states table between the redirect to the provider and the
 * callback. add serialises the login, seals it under a key derived from a fresh random state and
 * stores it under the state's digest; take reverses those steps and removes the row. The state
 * itself is returned to the caller and not written to the table, so a row can be opened only by
 * someone who presents it. The random token and PKCE helpers are here too.
 */
#include "oidc/state_store.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <stdexcept>
#include <vector>

#include "auth/secrets.hpp"
#include "oidc/base64url.hpp"
#include "util/json.hpp"

namespace corvane::oidc {

namespace json = boost::json;

std::string random_token(std::size_t bytes) {
    return base64url_encode(auth::random_bytes(bytes));
}

std::string pkce_challenge(std::string_view verifier) {
    return base64url_encode(auth::sha256(verifier));
}

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Keyed BLAKE2b of the state: unrelated to the SHA-256 digest the row is found by.
Key sealing_key(std::string_view state) {
    // This text is the BLAKE2b key and the state is the message. Changing it makes the rows
    // already stored impossible to open, so sign-ins under way would fail.
    static constexpr std::string_view context = "corvane sign-in state payload 01";
    static_assert(context.size() >= crypto_generichash_KEYBYTES_MIN);
    Key key{};
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(state.data()), state.size(),
                       reinterpret_cast<const unsigned char*>(context.data()), context.size());
    return key;
}

// The result is hex of the nonce, then the authentication tag, then the ciphertext. With a 24-byte
// nonce and a 16-byte tag, 10 bytes of plain text become 50 bytes, or 100 hex characters.
std::string seal(std::string_view plain, std::string_view state) {
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    const auto key = sealing_key(state);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), sealed.data(),
                          key.data());
    return auth::to_hex({reinterpret_cast<const char*>(sealed.data()), sealed.size()});
}

// Undoes seal. Bad hex, a text too short, a different state or altered bytes all give nothing.
std::optional<std::string> open(const std::string& hex, std::string_view state) {
    std::vector<unsigned char> sealed(hex.size() / 2);
    std::size_t length = 0;
    if (sodium_hex2bin(sealed.data(), sealed.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    std::string plain(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    const auto key = sealing_key(state);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   sealed.data() + crypto_secretbox_NONCEBYTES, length - crypto_secretbox_NONCEBYTES,
                                   sealed.data(), key.data()) != 0)
        return std::nullopt;
    return plain;
}

// Milliseconds since the Unix epoch, the unit of expires_at; add and take must both use it for
// their comparisons to hold.
std::int64_t milliseconds(StateStore::Clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

}  // namespace

StateStore::StateStore(store::Database& database, std::chrono::seconds lifetime, std::size_t capacity)
    : database_(database), lifetime_(lifetime), capacity_(capacity) {}

std::optional<std::string> StateStore::add(const PendingLogin& login, Clock::time_point now) {
    auto state = random_token();
    // take reads these fields back by name, so both places must change together.
    const auto payload = json::serialize(json::object{{"redirect_uri", login.redirect_uri},
                                                      {"is_desktop", login.is_desktop},
                                                      {"invite_id", login.invite_id},
                                                      {"code_verifier", login.code_verifier},
                                                      {"nonce", login.nonce}});
    const bool added = database_.with([&](store::Connection& db) {
        // Expired rows go first so that they do not count against the capacity checked next.
        db.run("DELETE FROM signin_states WHERE expires_at <= $1", {milliseconds(now)});
        // Inserted only while there is room: a pending sign-in is never pushed out by others.
        return db.run(
                     "INSERT INTO signin_states (state_key, sealed, expires_at) SELECT $1, $2, $3 "
                     "WHERE (SELECT COUNT(*) FROM signin_states) < $4",
                     {auth::digest(state), seal(payload, state), milliseconds(now + lifetime_),
                      static_cast<std::int64_t>(capacity_)})
                   .affected == 1;
    });
    // No row was inserted because the table was full; the unused state is dropped.
    if (!added) return std::nullopt;
    return state;
}

std::optional<PendingLogin> StateStore::take(const std::string& state, Clock::time_point now) {
    // Deleting first makes the state single-use even when two callbacks race.
    const auto taken = database_.with([&](store::Connection& db) {
        return db.run("DELETE FROM signin_states WHERE state_key = $1 RETURNING sealed, expires_at",
                      {auth::digest(state)});
    });
    // The columns follow the RETURNING list: 0 is sealed, 1 is expires_at. A login expires at the
    // exact millisecond stored, as in the clean-up in add. An expired row has already been deleted
    // by now, so a retry finds nothing either.
    if (taken.rows.empty() || taken.rows.front().integer(1) <= milliseconds(now)) return std::nullopt;
    const auto plain = open(taken.rows.front().text(0), state);
    if (!plain) return std::nullopt;
    json::error_code error;
    const auto payload = util::parse_json(*plain, error);
    if (error || !payload.is_object()) return std::nullopt;
    const auto& fields = payload.get_object();
    const auto text = [&](const char* name) { return std::string{util::member_text(fields, name)}; };
    return PendingLogin{text("redirect_uri"), util::member_flag(fields, "is_desktop"), text("invite_id"),
                        text("code_verifier"), text("nonce")};
}

}  // namespace corvane::oidc
