#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::oidc {

// Base64url without padding (RFC 4648 §5), as JOSE and PKCE use it.
std::string base64url_encode(std::string_view bytes);

// Strict: nothing for padding, a character outside the alphabet, or unused bits that are not
// zero (a second spelling of the same bytes).
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace corvane::oidc
