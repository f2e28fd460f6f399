#pragma once

#include <string>
#include <string_view>

namespace corvane::auth {

// 256 random bits as 64 hex digits: access and login cookie tokens.
std::string new_token();
// SHA-256 as hex; what the database keeps instead of a token or code.
std::string digest(std::string_view text);
// A six-digit code, uniformly drawn.
std::string new_code();
// A random version-4 UUID in canonical lower-case form.
std::string new_uuid();
// Compares without leaking where two texts differ.
bool same_secret(std::string_view a, std::string_view b);

// Call once before any other function here.
void init_crypto();

}  // namespace corvane::auth
