#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace corvane::testing {

// The text of a file under server/tests/fixtures.
inline std::string fixture_text(const std::string& relative_path) {
    std::ifstream file(std::string{CORVANE_SOURCE_DIR} + "/server/tests/fixtures/" + relative_path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace corvane::testing
