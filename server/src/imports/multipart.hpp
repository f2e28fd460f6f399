#pragma once

#include <optional>
#include <string_view>

namespace corvane::imports {

struct FormPart {
    std::string_view filename;
    std::string_view content_type;
    std::string_view body;
};

// The part named `name` of a multipart/form-data body (RFC 7578), or nothing when the content
// type is not multipart, the body is malformed or no part has that name. The views point into
// `body`.
std::optional<FormPart> find_form_part(std::string_view content_type, std::string_view body, std::string_view name);

}  // namespace corvane::imports
