#pragma once

#include <string>

namespace corvane::host {

// The user script of bridge_script.js, compiled in at build time.
std::string bridge_script();

}  // namespace corvane::host
