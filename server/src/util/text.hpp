#pragma once

#include <string>
#include <string_view>

// The server's small text helpers. Every case rule here is ASCII's: the names they serve (header
// names, methods, schemes, login names, host names) compare that way, whatever the locale.
namespace corvane::util {

std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
bool equals_ignoring_case(std::string_view a, std::string_view b);

// Without leading and trailing white space (space, tab, CR, LF, VT, FF).
std::string_view trim_space(std::string_view text);

// Without leading and trailing spaces and tabs, the optional white space around the parts of
// an HTTP header value.
std::string_view trim_blanks(std::string_view text);

// Whether text is an HTTP token (RFC 9110: one or more of letters, digits and
// !#$%&'*+-.^_`|~), the form of a method and of a header name.
bool is_http_token(std::string_view text);

// Whether text holds CR, LF or NUL, which would end or cut the line of a header.
bool has_line_break_or_nul(std::string_view text);

}  // namespace corvane::util
