#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::auth {

// Every random byte, digest and hex text of the server comes from libsodium; OpenSSL only
// checks the identity provider's RSA signatures.

// `count` random bytes.
std::string random_bytes(std::size_t count);
// 256 random bits as 64 hex digits: access and login cookie tokens.
std::string new_token();
// The SHA-256 of the text, as 32 raw bytes.
std::string sha256(std::string_view text);
// SHA-256 as hex; what the database keeps instead of a token or code.
std::string digest(std::string_view text);
// Lower-case hex of bytes.
std::string to_hex(std::string_view bytes);
// A six-digit code, uniformly drawn.
std::string new_code();
// A random version-4 UUID in canonical lower-case form.
std::string new_uuid();
// Compares without leaking where two texts differ.
bool same_secret(std::string_view a, std::string_view b);

// Call once before any other function here.
void init_crypto();

}  // namespace corvane::auth
