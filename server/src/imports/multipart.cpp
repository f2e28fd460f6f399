/*
 * Finds one named part in a multipart/form-data body and returns views of it without copying the
 * content. The boundary comes from the content type, through the same parameter parser that later
 * reads the part headers. The search then steps from delimiter to delimiter and gives nothing at
 * the closing one or at the first break in the framing.
 */
#include "imports/multipart.hpp"

#include <string>

#include "util/text.hpp"

namespace corvane::imports {

namespace {

// A parameter of a header value such as `form-data; name="x"; filename="y"`; quotes removed.
std::optional<std::string_view> parameter(std::string_view header_value, std::string_view key) {
    // The text before the first ";" is the value itself, not a parameter, so the scan starts
    // behind it.
    std::size_t position = header_value.find(';');
    while (position != std::string_view::npos) {
        auto rest = header_value.substr(position + 1);
        const auto end = rest.find(';');
        auto item = util::trim_blanks(rest.substr(0, end));
        const auto equals = item.find('=');
        if (equals != std::string_view::npos &&
            util::equals_ignoring_case(util::trim_blanks(item.substr(0, equals)), key)) {
            auto value = util::trim_blanks(item.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
        // end counts from position + 1, where rest begins, so the sum is the place of the next ";"
        // in the whole value.
        position = end == std::string_view::npos ? end : position + 1 + end;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FormPart> find_form_part(std::string_view content_type, std::string_view body, std::string_view name) {
    const auto type = util::trim_blanks(content_type.substr(0, content_type.find(';')));
    if (!util::equals_ignoring_case(type, "multipart/form-data")) return std::nullopt;
    const auto boundary = parameter(content_type, "boundary");
    // An empty boundary would make every "--" in the body a delimiter.
    if (!boundary || boundary->empty() || boundary->size() > 70) return std::nullopt;
    const std::string delimiter = "--" + std::string(*boundary);

    auto position = body.find(delimiter);
    while (position != std::string_view::npos) {
        position += delimiter.size();
        if (body.substr(position, 2) == "--") return std::nullopt;  // the closing delimiter
        if (body.substr(position, 2) != "\r\n") return std::nullopt;
        position += 2;
        const auto headers_end = body.find("\r\n\r\n", position);
        if (headers_end == std::string_view::npos) return std::nullopt;
        // The line break before a delimiter belongs to the delimiter. Searching for both together
        // keeps it out of the part's content, and a boundary text in the middle of a line does not
        // end the part.
        const auto next = body.find("\r\n" + delimiter, headers_end + 4);
        if (next == std::string_view::npos) return std::nullopt;

        FormPart part;
        part.body = body.substr(headers_end + 4, next - headers_end - 4);
        bool named = false;
        auto headers = body.substr(position, headers_end - position);
        while (!headers.empty()) {
            const auto line_end = headers.find("\r\n");
            const auto line = headers.substr(0, line_end);
            const auto colon = line.find(':');
            if (colon != std::string_view::npos) {
                const auto header = util::trim_blanks(line.substr(0, colon));
                const auto value = util::trim_blanks(line.substr(colon + 1));
                if (util::equals_ignoring_case(header, "content-disposition")) {
                    // A missing name parameter is an empty optional, which equals no string, so
                    // such a part is not found even when name is empty.
                    named = parameter(value, "name") == name;
                    part.filename = parameter(value, "filename").value_or("");
                } else if (util::equals_ignoring_case(header, "content-type")) {
                    part.content_type = value;
                }
            }
            // The last header line has no line break left, because the view stops in front of the
            // blank line.
            if (line_end == std::string_view::npos) break;
            headers.remove_prefix(line_end + 2);
        }
        if (named) return part;
        // next stands on the line break; two characters on is the delimiter, where the loop
        // expects to start.
        position = next + 2;
    }
    return std::nullopt;
}

}  // namespace corvane::imports
