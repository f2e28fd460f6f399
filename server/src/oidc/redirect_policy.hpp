#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane::oidc {

// Where a Google sign-in may send the browser back to: the web app's "/auth/google/callback"
// on one of its origins, or, for the desktop program, its loopback listener
// (http://127.0.0.1 on port 53682, 53683 or 53684, no path).
class RedirectPolicy {
public:
    explicit RedirectPolicy(std::vector<std::string> web_app_origins);

    [[nodiscard]] bool allows(std::string_view redirect_uri, bool is_desktop) const;

private:
    std::vector<std::string> web_callbacks_;
};

}  // namespace corvane::oidc
