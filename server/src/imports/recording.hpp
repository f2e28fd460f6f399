#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::imports {

struct RecordingImport {
    boost::json::object collection;
    std::optional<boost::json::object> environment;  // only when the upload asked for one
};

struct RecordingOutcome {
    RecordingImport added;
    std::string error;  // non-empty: the upload was refused and nothing is added

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Request headers the browser sets on its own. They describe the browser, its connection and
// the page rather than the API call, and replaying them from the API client would be wrong or
// refused, so recordings leave them out: cookie, host, connection, keep-alive, content-length,
// origin, referer, user-agent, accept-encoding, accept-language, dnt, priority, te, purpose,
// upgrade-insecure-requests, x-client-data, and every header starting with "sec-", "proxy-"
// or ":" (HTTP/2 pseudo-headers).
bool is_browser_header(std::string_view name);

// Turns a session-recorder upload into a collection with one request per record, in capture
// order, inside a folder named after the session (so the sidebar marks it as a recording), and
// optionally an environment holding the recorded base URLs that those requests then use.
RecordingOutcome convert_recording(const boost::json::object& upload);

}  // namespace corvane::imports
