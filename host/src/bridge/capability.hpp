#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::host {

// Who is calling: the window's label, and whether it shows the program's own pages.
struct CallOrigin {
    std::string_view window_label;
    bool local_content;
};

// The allow-list of the window "main". Every page-to-host call passes check() before it runs.
class MainWindowCapability {
public:
    // The refusal message, or nothing when the call may run. `url` is the URL the operation acts on,
    // for the operations that have a URL scope.
    std::optional<std::string> check(const CallOrigin& origin, std::string_view operation,
                                     std::optional<std::string_view> url = std::nullopt) const;
    // The operations the list admits.
    static std::vector<std::string_view> operation_names();
};

// Glob match in which "*" (and "**") stands for any run of characters.
bool matches_pattern(std::string_view pattern, std::string_view text);

// "scheme://host:port/path?query" with the scheme's default port filled in, so that scope
// patterns see every part; an address that does not parse is returned unchanged.
std::string normalize_request_url(std::string_view url);

}  // namespace corvane::host
