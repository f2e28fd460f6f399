/*
 * Supplies the random values, digests and secret comparison that the sign-in code builds on, all
 * through libsodium. Tokens and UUIDs start as random bytes and digests as raw SHA-256 output, and
 * the hex encoder turns them into text.
 */
#include "auth/secrets.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace corvane::auth {

std::string to_hex(std::string_view bytes) {
    // sodium_bin2hex also writes a terminating zero: 32 bytes need room for 65 characters, and
    // dropping the last leaves 64.
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    out.pop_back();
    return out;
}

void init_crypto() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
}

std::string random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

std::string new_token() {
    return to_hex(random_bytes(32));
}

std::string sha256(std::string_view text) {
    std::string hash(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(hash.data()),
                       reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return hash;
}

std::string digest(std::string_view text) {
    return to_hex(sha256(text));
}

std::string new_code() {
    auto code = std::to_string(randombytes_uniform(1000000));
    // Restores the leading zeros that to_string omits, so a draw of 42 becomes 000042.
    return std::string(6 - code.size(), '0') + code;
}

std::string new_uuid() {
    auto bytes = random_bytes(16);
    // Sets the version nibble to 4 and, in byte 8, the two variant bits to 10; the other 122 bits
    // stay random.
    bytes[6] = static_cast<char>((static_cast<unsigned char>(bytes[6]) & 0x0FU) | 0x40U);
    bytes[8] = static_cast<char>((static_cast<unsigned char>(bytes[8]) & 0x3FU) | 0x80U);
    const auto hex = to_hex(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

bool same_secret(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace corvane::auth
