#include "imports/host_rules.hpp"

#include <cctype>
#include <regex>

namespace corvane::imports {

namespace {

std::string lower_trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::string result{text};
    for (auto& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// "*" matches any run of characters; iterative, so long patterns cannot blow the stack.
bool wildcard_match(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Host names are short; longer rules are not plausible and are refused rather than risk a
// slow match.
constexpr std::size_t max_pattern_length = 256;

}  // namespace

bool host_matches(std::string_view raw_rule, std::string_view raw_host) {
    const auto rule = lower_trimmed(raw_rule);
    const auto host = lower_trimmed(raw_host);
    if (rule.empty() || rule.size() > max_pattern_length || host.size() > max_pattern_length) return false;
    if (rule == "*") return true;
    if (rule.size() > 1 && (rule.front() == '^' || rule.back() == '$')) {
        try {
            return std::regex_search(host, std::regex(rule, std::regex::icase | std::regex::ECMAScript));
        } catch (const std::regex_error&) {
            return false;
        }
    }
    if (rule.starts_with("*.")) return host.ends_with(std::string_view{rule}.substr(1));
    if (rule.find('*') != std::string::npos) return wildcard_match(rule, host);
    return rule == host;
}

bool host_allowed(const std::vector<std::string>& rules, std::string_view host) {
    if (rules.empty()) return true;
    for (const auto& rule : rules)
        if (host_matches(rule, host)) return true;
    return false;
}

}  // namespace corvane::imports
