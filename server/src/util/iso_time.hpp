#pragma once

#include <chrono>
#include <string>

namespace corvane::util {

// ISO 8601 UTC with milliseconds, e.g. 2024-01-01T12:00:00.000Z (always 24 characters).
std::string iso_time(std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace corvane::util
