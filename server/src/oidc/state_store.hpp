#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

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

// Single-use sign-in states that expire. Bounded, because anyone may start a sign-in: when full,
// the oldest pending states are dropped first.
class StateStore {
public:
    using Clock = std::chrono::steady_clock;

    explicit StateStore(std::chrono::seconds lifetime = std::chrono::minutes(10), std::size_t capacity = 100000);

    std::string add(PendingLogin login, Clock::time_point now = Clock::now());
    // The login bound to the state, removed so that it cannot be used again; nothing when
    // unknown, already used or expired.
    std::optional<PendingLogin> take(const std::string& state, Clock::time_point now = Clock::now());

private:
    struct Entry {
        PendingLogin login;
        Clock::time_point expires;
    };
    void drop_expired_and_overflow(Clock::time_point now);

    std::chrono::seconds lifetime_;
    std::size_t capacity_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::deque<std::string> order_;  // states by creation time; may name states already taken
};

}  // namespace corvane::oidc
