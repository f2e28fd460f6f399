#pragma once

#include <string_view>

namespace corvane::host {

// Where the program's own pages live: the custom scheme and the one origin under it.
constexpr std::string_view app_scheme = "corvane";
constexpr std::string_view app_prefix = "corvane://app/";

}  // namespace corvane::host
