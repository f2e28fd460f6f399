#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace corvane::imports {

// One host rule of a recording upload, compiled once: "*" matches all; "*.example.com" matches
// hosts ending in ".example.com"; other rules with "*" are whole-host wildcards; a rule that
// starts with "^" or ends with "$" is a case-insensitive regular expression (RE2: linear time
// whatever the pattern); anything else must be equal. Rules and hosts compare lower-cased; an
// empty rule, one longer than a host name can be, or a pattern RE2 refuses matches nothing.
class HostRule {
public:
    explicit HostRule(std::string_view rule);
    HostRule(HostRule&&) noexcept;
    HostRule& operator=(HostRule&&) noexcept;
    ~HostRule();

    [[nodiscard]] bool matches(std::string_view host) const;

private:
    enum class Kind { nothing, any, suffix, wildcard, exact, pattern };
    Kind kind_ = Kind::nothing;
    std::string text_;
    std::unique_ptr<re2::RE2> pattern_;
};

// The host filter of one upload; an empty list lets every host through.
class HostRules {
public:
    explicit HostRules(const std::vector<std::string>& rules);

    [[nodiscard]] bool allow(std::string_view host) const;

private:
    std::vector<HostRule> rules_;
};

// Whether a host matches one rule, or a list of rules lets it through (compiled for this one call).
bool host_matches(std::string_view rule, std::string_view host);
bool host_allowed(const std::vector<std::string>& rules, std::string_view host);

}  // namespace corvane::imports
