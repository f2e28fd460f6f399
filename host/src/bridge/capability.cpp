/*
 * Decides whether a page may run a named operation, and on which URL. check() tests the caller's
 * origin, then looks the operation up in a fixed table, then matches the URL against the patterns
 * of that operation's scope. For HTTP requests the URL is first brought into a form with every
 * part written out, so that the patterns have fixed separators to match. Whatever no rule admits
 * is refused with a message.
 */
#include "bridge/capability.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <span>

namespace corvane::host {
namespace {

enum class Scope { none, http_request, open_url };

struct Permission {
    std::string_view operation;
    Scope scope;
};

// The array size must equal the number of entries: a larger one compiles but adds entries with an
// empty name and no scope.
constexpr std::array<Permission, 13> main_window_permissions{{
    {"fetch", Scope::http_request},
    {"fetch_send", Scope::none},  // handles only; the URL was checked by "fetch"
    {"fetch_read_body", Scope::none},
    {"fetch_cancel", Scope::none},
    {"fetch_cancel_body", Scope::none},
    {"start", Scope::none},
    {"cancel", Scope::none},
    {"open_url", Scope::open_url},
    {"show", Scope::none},
    {"unminimize", Scope::none},
    {"set_focus", Scope::none},
    {"listen", Scope::none},
    {"unlisten", Scope::none},
}};

constexpr std::array<std::string_view, 2> http_request_scope{"http://*:*/**", "https://*:*/**"};
constexpr std::array<std::string_view, 4> open_url_scope{"mailto:*", "tel:*", "http://*", "https://*"};

bool matches_any(std::span<const std::string_view> patterns, std::string_view text) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](std::string_view pattern) { return matches_pattern(pattern, text); });
}

// Schemes are case-insensitive; the patterns are written in lower case.
std::string lower_scheme(std::string_view url) {
    std::string text(url);
    auto colon = text.find(':');
    if (colon == std::string::npos) return text;
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Greedy match with one point of return, the latest star. After a mismatch, that star takes in one
// more character and matching resumes behind it. For "a*c" on "abcc", the star first stands for
// nothing, then for "b", which leaves a "c" over, then for "bc", which fits. Earlier stars never
// need another try, so there is no recursion.
bool matches_pattern(std::string_view pattern, std::string_view text) {
    std::size_t p = 0, t = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            while (p < pattern.size() && pattern[p] == '*') ++p;
            star = p;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up here, so the match holds only if nothing but stars was left in the
    // pattern.
    return p == pattern.size();
}

std::string normalize_request_url(std::string_view url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    const std::string text(url);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return text;
    auto part = [&](CURLUPart which, unsigned flags = 0) {
        char* value = nullptr;
        if (curl_url_get(handle.get(), which, &value, flags) != CURLUE_OK) return std::string();
        std::string result(value);
        curl_free(value);
        return result;
    };
    std::string normalized = part(CURLUPART_SCHEME) + "://" + part(CURLUPART_HOST) + ":" +
                             part(CURLUPART_PORT, CURLU_DEFAULT_PORT) + part(CURLUPART_PATH);
    if (auto query = part(CURLUPART_QUERY); !query.empty()) normalized += "?" + query;
    return normalized;
}

std::vector<std::string_view> MainWindowCapability::operation_names() {
    std::vector<std::string_view> names;
    names.reserve(main_window_permissions.size());
    for (const auto& permission : main_window_permissions) names.push_back(permission.operation);
    return names;
}

std::optional<std::string> MainWindowCapability::check(const CallOrigin& origin, std::string_view operation,
                                                       std::optional<std::string_view> url) const {
    // The origin comes first, so a foreign page gets the same kind of refusal whether or not the
    // operation exists.
    if (origin.window_label != "main" || !origin.local_content) {
        return "Operation " + std::string(operation) + " is not allowed on this page";
    }
    auto permission = std::find_if(main_window_permissions.begin(), main_window_permissions.end(),
                                   [&](const Permission& p) { return p.operation == operation; });
    if (permission == main_window_permissions.end()) {
        return "Operation " + std::string(operation) + " is not allowed";
    }
    const std::string target(url.value_or(""));
    switch (permission->scope) {
        case Scope::none:
            return std::nullopt;
        case Scope::http_request:
            // A scoped operation called without a URL is refused, not waved through. An address
            // that curl cannot parse comes back unchanged and still has to match a pattern as it
            // stands.
            if (url && matches_any(http_request_scope, normalize_request_url(lower_scheme(*url)))) return std::nullopt;
            return "URL not allowed by the scope of " + std::string(operation) + ": " + target;
        case Scope::open_url:
            if (url && matches_any(open_url_scope, lower_scheme(*url))) return std::nullopt;
            return "URL not allowed by the scope of " + std::string(operation) + ": " + target;
    }
    // Each scope returns above; a new one added without its own case would end here and be
    // refused.
    return "Operation " + std::string(operation) + " is not allowed";
}

}  // namespace corvane::host
