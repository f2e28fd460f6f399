/*
 * Decides whether a host name passes a list of text rules. The constructor sorts a rule once into
 * a kind, with either lower-cased text or a compiled pattern, so that matching only has to
 * normalise the host and switch on the kind. A rule that fails a check leaves the constructor
 * early and keeps the kind that matches nothing. A list is passed as soon as one of its rules
 * matches.
 */
#include "imports/host_rules.hpp"

#include <re2/re2.h>

#include <algorithm>

#include "util/text.hpp"

namespace corvane::imports {

namespace {

// "*" matches any run of characters; iterative, so long patterns cannot blow the stack.
bool wildcard_match(std::string_view pattern, std::string_view text) {
    // star is the last "*" seen and resume the text position it currently reaches to; a mismatch
    // lets it take one more character and retries from there. With "a*bc" and "abbc", "c" fails on
    // the second "b", so resume goes from 1 to 2 and "bc" then matches.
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

// Host names are short; longer rules are not plausible and are refused.
constexpr std::size_t max_rule_length = 256;

}  // namespace

HostRule::HostRule(std::string_view raw_rule) {
    const auto rule = util::trim_space(raw_rule);
    if (rule.empty() || rule.size() > max_rule_length) return;
    // A lone "^" or "$" is no pattern here; it goes on to be compared as exact text.
    if (rule.size() > 1 && (rule.front() == '^' || rule.back() == '$')) {
        // The pattern keeps its case: lower-casing it would turn \D into \d.
        RE2::Options options;
        options.set_case_sensitive(false);
        options.set_log_errors(false);
        auto pattern = std::make_unique<RE2>(re2::StringPiece(rule.data(), rule.size()), options);
        if (!pattern->ok()) return;
        kind_ = Kind::pattern;
        pattern_ = std::move(pattern);
        return;
    }
    text_ = util::ascii_lower(rule);
    if (text_ == "*")
        kind_ = Kind::any;
    else if (text_.starts_with("*."))
        kind_ = Kind::suffix;
    else if (text_.find('*') != std::string::npos)
        kind_ = Kind::wildcard;
    else
        kind_ = Kind::exact;
}

// These are defined here because destroying the unique_ptr needs the complete RE2 type, which the
// header only declares.
HostRule::HostRule(HostRule&&) noexcept = default;
HostRule& HostRule::operator=(HostRule&&) noexcept = default;
HostRule::~HostRule() = default;

bool HostRule::matches(std::string_view raw_host) const {
    const auto host = util::ascii_lower(util::trim_space(raw_host));
    if (host.size() > max_rule_length) return false;
    switch (kind_) {
        case Kind::nothing:
            return false;
        case Kind::any:
            return true;
        case Kind::suffix:
            // Dropping just the star keeps the dot, so "*.example.com" accepts "a.example.com" but
            // neither "example.com" nor "badexample.com".
            return host.ends_with(std::string_view{text_}.substr(1));
        case Kind::wildcard:
            return wildcard_match(text_, host);
        case Kind::exact:
            return text_ == host;
        case Kind::pattern:
            // The match may lie anywhere in the host unless the pattern anchors it: "^api" also
            // accepts "apix.test".
            return RE2::PartialMatch(host, *pattern_);
    }
    return false;
}

HostRules::HostRules(const std::vector<std::string>& rules) {
    rules_.reserve(rules.size());
    for (const auto& rule : rules) rules_.emplace_back(rule);
}

bool HostRules::allow(std::string_view host) const {
    // Only a list without rules lets everything through; a list whose one rule is unusable is not
    // empty and rejects every host.
    return rules_.empty() || std::ranges::any_of(rules_, [&](const HostRule& rule) { return rule.matches(host); });
}

bool host_matches(std::string_view rule, std::string_view host) {
    return HostRule(rule).matches(host);
}

bool host_allowed(const std::vector<std::string>& rules, std::string_view host) {
    return HostRules(rules).allow(host);
}

}  // namespace corvane::imports
