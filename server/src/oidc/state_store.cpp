#include "oidc/state_store.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "oidc/base64url.hpp"

namespace corvane::oidc {

std::string random_token(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) throw std::runtime_error("no random bytes");
    return base64url_encode({reinterpret_cast<const char*>(buffer.data()), buffer.size()});
}

std::string pkce_challenge(std::string_view verifier) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(verifier.data(), verifier.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha256 failed");
    return base64url_encode({reinterpret_cast<const char*>(digest), length});
}

StateStore::StateStore(std::chrono::seconds lifetime, std::size_t capacity) : lifetime_(lifetime), capacity_(capacity) {}

std::string StateStore::add(PendingLogin login, Clock::time_point now) {
    auto state = random_token();
    const std::lock_guard lock(mutex_);
    drop_expired_and_overflow(now);
    entries_.emplace(state, Entry{std::move(login), now + lifetime_});
    order_.push_back(state);
    return state;
}

std::optional<PendingLogin> StateStore::take(const std::string& state, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(state);
    if (found == entries_.end()) return std::nullopt;
    auto entry = std::move(found->second);
    entries_.erase(found);
    if (entry.expires <= now) return std::nullopt;
    return std::move(entry.login);
}

void StateStore::drop_expired_and_overflow(Clock::time_point now) {
    while (!order_.empty()) {
        const auto found = entries_.find(order_.front());
        const bool stale = found == entries_.end() || found->second.expires <= now || entries_.size() >= capacity_;
        if (!stale) break;
        if (found != entries_.end()) entries_.erase(found);
        order_.pop_front();
    }
}

}  // namespace corvane::oidc
