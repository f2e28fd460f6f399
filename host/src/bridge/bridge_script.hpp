#pragma once

#include <string_view>

namespace corvane::host {

// The user script of bridge_script.js, compiled in at build time.
std::string_view bridge_script();

}  // namespace corvane::host
