#pragma once

#include <string>
#include <string_view>

#include "http/types.hpp"

namespace corvane::http {

// The Content-Security-Policy of the web app. Scripts come from the app's own files, plus the
// inline scripts of the page named by their hashes, plus the tag manager when the built page
// loads it. Connections may go anywhere: the web app sends its users' requests to any server
// with the browser's fetch. The post-request script engine needs WebAssembly compilation; the
// component library sets inline styles; a response's HTML is shown in a sandboxed frame from a
// blob or data address.
std::string content_security_policy(std::string_view page);

// The headers every file of the web app carries. `page` is the HTML text for a page, empty
// otherwise (a worker script gets its policy from its own answer).
void add_app_shell_headers(Response& response, std::string_view page);

}  // namespace corvane::http
