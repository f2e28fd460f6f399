#pragma once

#include <string>

namespace corvane::util {

// A random version-4 UUID in canonical lower-case form; used for record ids, not secrets.
std::string new_uuid();

}  // namespace corvane::util
