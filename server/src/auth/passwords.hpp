#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::auth {

// Argon2id through libsodium's string format, which carries its own salt and parameters.
class PasswordHasher {
public:
    // memory_bytes: the Argon2 memory cost (libsodium's interactive level is 64 MiB).
    explicit PasswordHasher(std::size_t memory_bytes);

    [[nodiscard]] std::string hash(std::string_view password) const;
    [[nodiscard]] bool verify(const std::string& hash, std::string_view password) const;
    // True when the hash was made with other parameters than the current ones.
    [[nodiscard]] bool needs_rehash(const std::string& hash) const;

private:
    unsigned long long ops_limit_;
    std::size_t memory_limit_;
};

}  // namespace corvane::auth
