#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::oidc {

// Base64url without padding (RFC 4648 §5), as JOSE and PKCE use it.
std::string base64url_encode(std::string_view bytes);

// Accepts input with or without padding; nothing when a character is outside the alphabet.
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace corvane::oidc
