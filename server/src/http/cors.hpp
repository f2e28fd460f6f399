#pragma once

#include <string>
#include <vector>

#include "http/types.hpp"

namespace corvane::http {

// Lets the listed origins call the API from a browser: preflights are answered here and
// every answer to an allowed origin names it. No credentials are allowed: the clients send
// their tokens in headers, never in cookies.
Handler with_cors(std::vector<std::string> allowed_origins, Handler inner);

}  // namespace corvane::http
