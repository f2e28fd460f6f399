#pragma once

#include <string_view>

namespace corvane::mime {

// The content type of a served file by its extension ("application/octet-stream" when unknown):
// one table for the server's web root and the desktop program's embedded files.
std::string_view content_type_for(std::string_view path);

// Whether the last segment of a URL path ends in a file extension (a point and one to eight
// letters or digits after at least one other character). A missing file of that shape is answered
// 404, never with the app's page: a download that does not exist must not arrive as HTML.
bool has_file_extension(std::string_view path);

}  // namespace corvane::mime
