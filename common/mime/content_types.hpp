#pragma once

#include <string_view>

namespace corvane::mime {

// The content type of a served file by its extension ("application/octet-stream" when unknown):
// one table for the server's web root and the desktop program's embedded files.
std::string_view content_type_for(std::string_view path);

}  // namespace corvane::mime
