#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "http/types.hpp"

// What a mock answer may carry. Mocks are answered on the server's own origin, where the web
// app keeps its tokens, so an answer must neither run as that origin nor act on it.
namespace corvane::mock {

// Why a mock may not send a header, or nothing when it may. Refused: names that are no HTTP
// token, values with CR, LF or NUL, and the headers that act on the origin, the browser or the
// connection rather than describe the answer (cookies, service workers, site data, security
// policies, CORS, framing, transport framing, proxies). Names compare case-insensitively.
std::optional<std::string> header_refusal(std::string_view name, std::string_view value);

// Statuses a mock may answer with: final answers only, 200 to 599. Informational ones (1xx)
// would leave the client waiting or switch a proxy into another protocol.
bool is_mock_status(std::int64_t status);

// The path an endpoint or a request names, as the table compares it: percent escapes decoded
// (so "ada%20lovelace" and "ada lovelace" are one path), except "%2F", which stays an escaped
// "/" within a segment.
std::string decoded_path(std::string_view path);

// Makes every mock answer an opaque origin (CSP sandbox: no script, no storage, no cookies,
// no service worker of the app's origin) whose content type is taken as given.
void add_sandbox_headers(http::Response& response);

}  // namespace corvane::mock
