/*
 * Checks HTTP text character by character against plain ASCII ranges, so the locale has no say.
 */
#include "util/http_text.hpp"

#include <algorithm>

namespace corvane::util {

bool is_http_token(std::string_view text) {
    constexpr std::string_view symbols = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::ranges::all_of(text, [&](char c) {
        const bool letter_or_digit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        return letter_or_digit || symbols.find(c) != std::string_view::npos;
    });
}

bool has_line_break_or_nul(std::string_view text) {
    // The length 3 keeps the NUL in the search set; a view made from the bare literal would end
    // before it.
    return text.find_first_of(std::string_view{"\r\n\0", 3}) != std::string_view::npos;
}

}  // namespace corvane::util
