/*
 * Judges paths by their text alone: the ending selects a content type, and the shape of the last
 * segment tells whether it names a file. Nothing is read from disk and no state is kept.
 */
#include "mime/content_types.hpp"

#include <array>
#include <utility>

namespace corvane::mime {

std::string_view content_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> types{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json; charset=utf-8"},
        {".map", "application/json; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".wasm", "application/wasm"},
        {".txt", "text/plain; charset=utf-8"},
        {".zip", "application/zip"},
        {".msi", "application/x-msi"},
        {".dmg", "application/x-apple-diskimage"},
    }};
    // Each entry has its one point in front, so no entry is the end of another and their order
    // does not matter: "app.mjs" does not match ".js". Case counts.
    for (const auto& [extension, type] : types) {
        if (path.ends_with(extension)) return type;
    }
    return "application/octet-stream";
}

bool has_file_extension(std::string_view path) {
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole path is the
    // segment.
    const auto segment = path.substr(path.rfind('/') + 1);
    const auto dot = segment.rfind('.');
    // A name such as ".profile" is all name and no extension.
    if (dot == std::string_view::npos || dot == 0) return false;
    const auto extension = segment.substr(dot + 1);
    if (extension.empty() || extension.size() > 8) return false;
    for (const char c : extension) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return true;
}

}  // namespace corvane::mime
