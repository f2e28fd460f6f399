/*
 * Decides whether a redirect URI is acceptable by comparing it, character for character, with
 * fixed desktop addresses or callbacks built from the configured origins.
 */
#include "oidc/redirect_policy.hpp"

namespace corvane::oidc {

RedirectPolicy::RedirectPolicy(std::vector<std::string> web_app_origins) {
    for (auto& origin : web_app_origins) {
        while (!origin.empty() && origin.back() == '/') origin.pop_back();
        if (!origin.empty()) web_callbacks_.push_back(origin + "/auth/google/callback");
    }
}

bool RedirectPolicy::allows(std::string_view redirect_uri, bool is_desktop) const {
    if (is_desktop) {
        for (const auto* loopback : {"http://127.0.0.1:53682", "http://127.0.0.1:53683", "http://127.0.0.1:53684"})
            if (redirect_uri == loopback) return true;
        return false;
    }
    for (const auto& callback : web_callbacks_)
        if (redirect_uri == callback) return true;
    return false;
}

}  // namespace corvane::oidc
