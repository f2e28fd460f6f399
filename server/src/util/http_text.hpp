#pragma once

#include <string_view>

// Checks of texts that end up in an HTTP message: methods, header names and header values.
namespace corvane::util {

// Whether text is an HTTP token (RFC 9110: one or more of letters, digits and
// !#$%&'*+-.^_`|~), the form of a method and of a header name.
bool is_http_token(std::string_view text);

// Whether text holds CR, LF or NUL, which would end or cut the line of a header.
bool has_line_break_or_nul(std::string_view text);

}  // namespace corvane::util
