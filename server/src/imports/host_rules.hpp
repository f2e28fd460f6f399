#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane::imports {

// Whether a host matches one rule: "*" matches all; "*.example.com" matches hosts ending in
// ".example.com"; other rules with "*" are whole-host wildcards; a rule that starts with "^"
// or ends with "$" is a case-insensitive regular expression; anything else must be equal.
// Rules and hosts compare lower-cased; an empty or invalid rule matches nothing.
bool host_matches(std::string_view rule, std::string_view host);

// An empty list lets every host through.
bool host_allowed(const std::vector<std::string>& rules, std::string_view host);

}  // namespace corvane::imports
