/*
 * Small ASCII text helpers in which the case functions share one mapping per character and the
 * trims share one loop, differing only in the predicate they pass.
 */
#include "util/text.hpp"

#include <algorithm>

namespace corvane::util {

namespace {

char lower_char(char c) {
    // Bytes outside A to Z, those of UTF-8 sequences included, pass unchanged; 'C' is 'A' + 2 and
    // so becomes 'a' + 2, which is 'c'.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper_char(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Narrows the view without copying, so the result points into the caller's text and must not
// outlive it. A text of nothing but trimmed characters ends as an empty view.
std::string_view trim_where(std::string_view text, bool (*trimmed)(char)) {
    while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string ascii_lower(std::string_view text) {
    std::string result(text.size(), '\0');
    std::ranges::transform(text, result.begin(), lower_char);
    return result;
}

std::string ascii_upper(std::string_view text) {
    std::string result(text.size(), '\0');
    std::ranges::transform(text, result.begin(), upper_char);
    return result;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    // The lengths count too: a text never equals a mere prefix of itself.
    return std::ranges::equal(a, b, [](char x, char y) { return lower_char(x) == lower_char(y); });
}

std::string_view trim_space(std::string_view text) {
    return trim_where(text, is_space);
}

std::string_view trim_blanks(std::string_view text) {
    return trim_where(text, is_blank);
}

bool is_http_token(std::string_view text) {
    constexpr std::string_view symbols = "!#$%&'*+-.^_`|~";
    // all_of holds for an empty range, so the empty text has to be ruled out separately.
    return !text.empty() && std::ranges::all_of(text, [&](char c) {
        const bool letter_or_digit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        return letter_or_digit || symbols.find(c) != std::string_view::npos;
    });
}

bool has_line_break_or_nul(std::string_view text) {
    return text.find_first_of(std::string_view{"\r\n\0", 3}) != std::string_view::npos;
}

}  // namespace corvane::util
