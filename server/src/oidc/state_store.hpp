#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "store/database.hpp"

namespace corvane::oidc {

// What a sign-in that is under way is bound to, kept on the server under its state.
struct PendingLogin {
    std::string redirect_uri;
    bool is_desktop = false;
    std::string invite_id;
    std::string code_verifier;  // PKCE
    std::string nonce;
};

// Unguessable random text (base64url of `bytes` random bytes) for states, nonces and verifiers.
std::string random_token(std::size_t bytes = 32);

// The PKCE S256 challenge of a verifier.
std::string pkce_challenge(std::string_view verifier);

// Single-use sign-in states that expire, kept in the database so that a sign-in started on one
// server process can finish on another. A row is found by a digest of its state and sealed with
// a key derived from the state, so the database never holds a verifier or an invitation that
// could be used without the state itself. Bounded, because anyone may start a sign-in: when
// full, new sign-ins are refused until states are used or expire, so that no one's pending
// sign-in is pushed out by someone else's flood. Blocking: call from the blocking pool.
class StateStore {
public:
    using Clock = std::chrono::system_clock;

    explicit StateStore(store::Database& database, std::chrono::seconds lifetime = std::chrono::minutes(10),
                        std::size_t capacity = 100000);

    // The new state; nothing when the store is full.
    std::optional<std::string> add(const PendingLogin& login, Clock::time_point now = Clock::now());
    // The login bound to the state, removed so that it cannot be used again; nothing when
    // unknown, already used or expired.
    std::optional<PendingLogin> take(const std::string& state, Clock::time_point now = Clock::now());

private:
    store::Database& database_;
    std::chrono::seconds lifetime_;
    std::size_t capacity_;
};

}  // namespace corvane::oidc
