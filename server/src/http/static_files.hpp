#pragma once

#include <filesystem>

#include "http/types.hpp"

namespace corvane::http {

// Serves the built web app: files by path, and index.html for every other GET path so that
// client-side routes load the app. Symbolic links are followed only as far as they stay under
// the root.
Handler static_files(std::filesystem::path web_root);

// The file under root that a request path names, or empty when the path tries to leave root.
std::filesystem::path resolve_under(const std::filesystem::path& root, std::string_view url_path);

}  // namespace corvane::http
