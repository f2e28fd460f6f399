#pragma once

#include <filesystem>

#include "http/types.hpp"

namespace corvane::http {

// Serves the built web app: files by path, and index.html for every other GET path so that
// client-side routes load the app.
Handler static_files(std::filesystem::path web_root);

// The file under root that a request path names, or empty when the path tries to leave root.
std::filesystem::path resolve_under(const std::filesystem::path& root, std::string_view url_path);

std::string_view content_type_for(const std::filesystem::path& file);

}  // namespace corvane::http
