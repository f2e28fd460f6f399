/*
 * Decides which headers and statuses a mock may answer with, brings paths into the form in which
 * they are compared, and sets the sandbox headers. The header and status checks run both when an
 * endpoint is saved and when a stored one is compiled, so a change to the rules also reaches
 * endpoints already stored. The functions share only constant tables.
 */
#include "mock/policy.hpp"

#include <algorithm>
#include <array>

#include "util/text.hpp"

namespace corvane::mock {

namespace {

// Changes ASCII letters only, whatever the locale. The tables below must stay in lower case, since
// names are lowered before the comparison.
std::string lower(std::string_view text) {
    std::string result{text};
    for (auto& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

// Headers that would act beyond the answer itself, by what they would do.
constexpr std::array refused_names = {
    // state of the app's origin
    "set-cookie", "set-cookie2", "clear-site-data", "service-worker-allowed", "service-worker",
    // policies the answer must keep, and ones that would reach the whole origin or host
    "content-security-policy", "content-security-policy-report-only", "x-content-type-options", "x-frame-options",
    "strict-transport-security", "cross-origin-opener-policy", "cross-origin-embedder-policy",
    "cross-origin-resource-policy", "origin-agent-cluster", "permissions-policy", "feature-policy", "alt-svc", "nel",
    "report-to", "reporting-endpoints", "accept-ch", "critical-ch",
    // the framing of the message and the connection, which the server owns
    "connection", "keep-alive", "upgrade", "transfer-encoding", "content-length", "te", "trailer"};

// Compared by the start of the name, so a whole family is refused without listing its members.
constexpr std::array refused_prefixes = {"access-control-", "proxy-"};

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The name is checked before the value and the tables, and the first problem found is the one
// reported. The message quotes the name as given, not lowered.
std::optional<std::string> header_refusal(std::string_view name, std::string_view value) {
    const std::string quoted = "\"" + std::string{name} + "\"";
    if (!util::is_http_token(name)) return "the header name " + quoted + " is not a valid header name";
    if (util::has_line_break_or_nul(value)) return "the header " + quoted + " must not contain CR, LF or NUL";
    const auto key = lower(name);
    const bool refused =
        std::ranges::find(refused_names, key) != refused_names.end() ||
        std::ranges::any_of(refused_prefixes, [&](std::string_view prefix) { return key.starts_with(prefix); });
    if (refused) return "the header " + quoted + " cannot be set by a mock";
    return std::nullopt;
}

bool is_mock_status(std::int64_t status) {
    return status >= 200 && status <= 599;
}

std::string decoded_path(std::string_view path) {
    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Two characters must follow the '%'. In "a%4" the '%' is at 1 and 1 + 2 is not below the
        // size 3, so it is copied as it stands, as is one followed by other than hex digits.
        const int high = path[i] == '%' && i + 2 < path.size() ? hex_value(path[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(path[i + 2]) : -1;
        if (low < 0) {
            decoded.push_back(path[i]);
            continue;
        }
        const auto byte = static_cast<char>(high * 16 + low);
        // Both "%2f" and "%2F" end as "%2F", so the case of the escape makes no difference.
        if (byte == '/')
            decoded.append("%2F");
        else
            decoded.push_back(byte);
        // Steps over the two digits. The decoded byte is not read again, so "%2541" gives "%41"
        // and not "A".
        i += 2;
    }
    return decoded;
}

void add_sandbox_headers(http::Response& response) {
    // Beast has no field constants for these two.
    response.set("Content-Security-Policy", "sandbox");
    response.set("X-Content-Type-Options", "nosniff");
}

}  // namespace corvane::mock
