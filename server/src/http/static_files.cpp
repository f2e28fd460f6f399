/*
 * Serves files below a web root to GET and HEAD requests. The URL path is decoded and split into
 * checked segments, and a path that names no regular file becomes index.html unless it has a file
 * extension. The chosen file is then checked once more with links resolved and read whole into
 * memory. Nothing is cached between requests, so a changed file shows at once on the server side.
 */
#include "http/static_files.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "http/app_shell_policy.hpp"
#include "http/envelope.hpp"
#include "http/router.hpp"
#include "mime/content_types.hpp"

namespace corvane::http {

namespace {

std::optional<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the percent sign: in "a%4" i is 1 and the size 3, so the text
        // is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int value = 0;
        for (std::size_t k = 1; k <= 2; ++k) {
            const char c = text[i + k];
            // Each digit shifts the earlier one up: "%2F" goes from 2 to 2 * 16 + 15 = 47, a
            // slash.
            value *= 16;
            if (c >= '0' && c <= '9')
                value += c - '0';
            else if (c >= 'a' && c <= 'f')
                value += c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                value += c - 'A' + 10;
            else
                return std::nullopt;
        }
        // A zero byte would end the file name early once it is passed to the system as a C string.
        if (value == 0) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// Whether the file, with every symbolic link followed, is still under root.
bool inside(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code error;
    const auto real_root = std::filesystem::canonical(root, error);
    if (error) return false;
    const auto real_file = std::filesystem::canonical(file, error);
    if (error) return false;
    // Compares whole path components, so a root "web" does not contain a sibling "web2". Reaching
    // the end of the root means every one of its components matched.
    return std::mismatch(real_root.begin(), real_root.end(), real_file.begin(), real_file.end()).first ==
           real_root.end();
}

std::optional<std::string> read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return std::move(buffer).str();
}

}  // namespace

// An empty result means the path is refused; "/" gives the root directory itself.
std::filesystem::path resolve_under(const std::filesystem::path& root, std::string_view url_path) {
    // Decoding precedes splitting, so "%2e%2e" is seen as ".." and an encoded slash separates
    // segments like a plain one.
    const auto decoded = percent_decode(url_path);
    if (!decoded) return {};
    std::filesystem::path relative;
    std::stringstream parts(*decoded);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == ".." || part.find('\\') != std::string::npos) return {};
        relative /= part;
    }
    return root / relative;
}

Handler static_files(std::filesystem::path web_root) {
    return [root = std::move(web_root)](const Request& request, const Context&) -> boost::asio::awaitable<Response> {
        if (request.method() != Verb::get && request.method() != Verb::head) {
            co_return fail(Status::method_not_allowed, "Method not allowed", request);
        }
        auto file = resolve_under(root, path_of(request.target()));
        if (file.empty()) co_return fail(Status::bad_request, "Invalid path", request);
        std::error_code ec;
        const bool is_app_shell = !std::filesystem::is_regular_file(file, ec);
        // A missing script or image must fail as such instead of arriving as HTML with status 200.
        if (is_app_shell && mime::has_file_extension(path_of(request.target())))
            co_return fail(Status::not_found, "Not found", request);
        if (is_app_shell) file = root / "index.html";
        if (!inside(root, file)) co_return fail(Status::not_found, "Not found", request);
        auto content = read_file(file);
        if (!content) co_return fail(Status::not_found, "The web app is not built", request);

        Response response{Status::ok, request.version()};
        const auto content_type = mime::content_type_for(file.string());
        response.set(beast_http::field::content_type, content_type);
        // Needs the text in content, so it must run before the body takes that over by move.
        add_app_shell_headers(response, content_type.starts_with("text/html") ? *content : std::string_view{});
        // Built assets carry a content hash in their names; the app shell must always be fresh.
        const bool hashed = path_of(request.target()).starts_with("/assets/");
        // A path under /assets/ that fell back to index.html must not get the one-year lifetime
        // (31536000 seconds is 365 days).
        response.set(beast_http::field::cache_control,
                     hashed && !is_app_shell ? "public, max-age=31536000, immutable" : "no-cache");
        response.keep_alive(request.keep_alive());
        response.body() = std::move(*content);
        response.prepare_payload();
        // Cleared only after prepare_payload, so HEAD reports the Content-Length that GET would
        // have.
        if (request.method() == Verb::head) response.body().clear();
        co_return response;
    };
}

}  // namespace corvane::http
