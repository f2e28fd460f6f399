#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::mock {

// The prompt a user hands to an AI assistant so that its answer can be pasted straight into
// the mock-import wizard; nothing for an unknown prompt type.
std::optional<std::string> prompt_for(std::string_view prompt_type);

}  // namespace corvane::mock
