/*
 * Hashes and checks passwords with libsodium's self-describing hash strings. The constructor fixes
 * the costs for new hashes, while verification reads costs and salt from the stored string, so a
 * hash made with older costs still verifies and can then be picked out for rehashing.
 */
#include "auth/passwords.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace corvane::auth {

PasswordHasher::PasswordHasher(std::size_t memory_bytes)
    : ops_limit_(crypto_pwhash_OPSLIMIT_INTERACTIVE),
      memory_limit_(std::max<std::size_t>(memory_bytes, crypto_pwhash_MEMLIMIT_MIN)) {}

std::string PasswordHasher::hash(std::string_view password) const {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(), ops_limit_, memory_limit_) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    // libsodium ends its text with a zero byte, so the returned string stops there instead of
    // spanning the whole array.
    return out.data();
}

bool PasswordHasher::verify(const std::string& hash, std::string_view password) const {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::needs_rehash(const std::string& hash) const {
    return crypto_pwhash_str_needs_rehash(hash.c_str(), ops_limit_, memory_limit_) != 0;
}

}  // namespace corvane::auth
