/*
 * Builds the security headers for the web app's responses. The policy joins fixed directives with
 * two parts read from the page: a hash for each script block that has no src address, and the tag
 * manager's hosts when its origin appears in the text. An empty page adds neither part.
 */
#include "http/app_shell_policy.hpp"

#include <sodium.h>

#include <array>

#include "util/text.hpp"

namespace corvane::http {

namespace {

constexpr std::string_view tag_manager_origin = "https://www.googletagmanager.com";

// Whether the opening tag (`<script ...>`) loads its code from an address.
bool loads_from_address(std::string_view opening_tag) {
    for (std::size_t at = opening_tag.find("src="); at != std::string_view::npos;
         at = opening_tag.find("src=", at + 1)) {
        // Index `at - 1` exists because the caller's tag begins with "<script". Requiring a blank
        // there keeps "data-src=" from counting as an address.
        const char before = opening_tag[at - 1];
        if (before == ' ' || before == '\t' || before == '\n' || before == '\r') return true;
    }
    return false;
}

std::string sha256_source(std::string_view script) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(script.data()), script.size());
    std::array<char, sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)> text{};
    sodium_bin2base64(text.data(), text.size(), digest.data(), digest.size(), sodium_base64_VARIANT_ORIGINAL);
    // The leading space lets each result be appended straight after the previous source.
    return " 'sha256-" + std::string(text.data()) + "'";
}

// The hash sources of the page's inline scripts.
std::string inline_script_sources(std::string_view page) {
    std::string sources;
    const auto lowered = util::ascii_lower(page);
    for (std::size_t open = lowered.find("<script"); open != std::string::npos; open = lowered.find("<script", open)) {
        const auto tag_end = lowered.find('>', open);
        const auto close = lowered.find("</script", tag_end);
        if (tag_end == std::string::npos || close == std::string::npos) break;
        if (!loads_from_address(std::string_view(lowered).substr(open, tag_end - open))) {
            // Tags are located in the lowered copy, but the hash is taken from `page`, since the
            // browser hashes the script's exact text, case included. For "<script>a()</script>",
            // tag_end is 7 and close is 11, so the 3 characters from index 8 are hashed.
            sources += sha256_source(page.substr(tag_end + 1, close - tag_end - 1));
        }
        // Resuming at the closing tag skips any "<script" text inside the script's body;
        // "</script" itself does not match the search.
        open = close;
    }
    return sources;
}

}  // namespace

std::string content_security_policy(std::string_view page) {
    const bool tag_manager = page.find(tag_manager_origin) != std::string_view::npos;
    // The tag manager's own script, and the beacons and images of the tags it usually carries.
    const std::string tag_manager_scripts = tag_manager ? " https://*.googletagmanager.com" : "";
    const std::string tag_manager_images =
        tag_manager ? " https://*.googletagmanager.com https://*.google-analytics.com" : "";
    return "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'" + inline_script_sources(page) +
           tag_manager_scripts + "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:" + tag_manager_images +
           "; font-src 'self' data:; connect-src * data: blob:; worker-src 'self' blob:" +
           "; frame-src 'self' blob: data:" + tag_manager_scripts +
           "; object-src 'none'; base-uri 'self'; form-action 'self'; frame-ancestors 'none'";
}

void add_app_shell_headers(Response& response, std::string_view page) {
    response.set("Content-Security-Policy", content_security_policy(page));
    response.set(beast_http::field::x_frame_options, "DENY");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Referrer-Policy", "no-referrer");
}

}  // namespace corvane::http
