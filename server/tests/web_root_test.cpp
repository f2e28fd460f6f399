/*
 * Starts a real server on a temporary directory passed as --web-root and checks what plain GET
 * requests get back: status, body, content type and security headers. A test first writes its
 * files and links, then starts the ServerProcess, then sends requests to its port. Every test
 * builds its own directory and server, so no state passes between them and their order does not
 * matter. The page in index.html doubles as the answer for client-side routes, which is why
 * several tests tell it apart from real files by its text or its policy.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "support/server_process.hpp"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;
using boost::beast::http::verb;

// Returns a copy, because some callers pass a temporary response whose header text is gone after
// the statement. An absent header reads as an empty string: it fails the equality checks and the
// searches that must match, but would satisfy a search that must find nothing.
std::string header(const Response& response, std::string_view name) {
    return std::string(response[name]);
}

TEST(WebRoot, SymbolicLinksAreFollowedOnlyWithinTheRoot) {
    const TempDir outside;
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the server can read it.
    std::ofstream(outside.path() + "/secret.txt") << "not for the web";
    fs::create_directories(outside.path() + "/dir");
    std::ofstream(outside.path() + "/dir/secret.txt") << "not for the web either";
    const TempDir root;
    std::ofstream(root.path() + "/index.html") << "<html>app shell</html>";
    fs::create_directories(root.path() + "/assets");
    std::ofstream(root.path() + "/assets/app.js") << "console.log(1)";
    fs::create_symlink(outside.path() + "/secret.txt", root.path() + "/leak.txt");
    // Here the requested file is an ordinary one and only its parent directory is a link, so
    // looking at the last path component alone would not catch it.
    fs::create_directory_symlink(outside.path() + "/dir", root.path() + "/leaky-dir");
    // The counterpart that must keep working: refusing every link would pass the two checks on
    // leaks but fail on this one.
    fs::create_symlink(root.path() + "/assets/app.js", root.path() + "/assets/alias.js");
    ServerProcess server({"--web-root", root.path()});

    for (const auto* path : {"/leak.txt", "/leaky-dir/secret.txt"}) {
        const auto answer = send_request(server.port(), verb::get, path);
        EXPECT_EQ(answer.result_int(), 404) << path;
        // Both outside files begin with these words, so one search covers either leak.
        EXPECT_EQ(answer.body().find("not for the web"), std::string::npos) << path;
    }
    const auto inside = send_request(server.port(), verb::get, "/assets/alias.js");
    EXPECT_EQ(inside.result_int(), 200);
    EXPECT_EQ(inside.body(), "console.log(1)");
}

// The built page's inline script (the tag manager's snippet) is allowed by its hash, the tag
// manager by its origin; nothing else runs, and no other site may frame the app.
TEST(WebRoot, TheAppCarriesItsSecurityHeaders) {
    // The hash covers the exact text between the script tags, so the page below must insert this
    // string unchanged, with no space or line break around it.
    const std::string snippet = "window.dataLayer=window.dataLayer||[];";
    const TempDir root;
    std::ofstream(root.path() + "/index.html")
        << "<html><head><script>" << snippet
        << "</script><script type=\"module\" src=\"/assets/index.js\"></script></head>"
           "<body><noscript><iframe src=\"https://www.googletagmanager.com/ns.html?id=GTM-X\"></iframe></noscript>"
           "</body></html>";
    fs::create_directories(root.path() + "/assets");
    std::ofstream(root.path() + "/assets/worker.js") << "self.onmessage = () => {}";
    ServerProcess server({"--web-root", root.path()});

    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(snippet.data()), snippet.size());
    // ENCODED_LEN counts the closing NUL: 32 digest bytes make 44 base64 characters, so the array
    // holds 45. The NUL lets the array be read as a C string below.
    std::array<char, sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)> hash{};
    sodium_bin2base64(hash.data(), hash.size(), digest.data(), digest.size(), sodium_base64_VARIANT_ORIGINAL);

    // No file named api-explorer exists, so that path gets the page through the route fallback,
    // while worker.js is served as a file. The common headers must be on all three.
    for (const auto* path : {"/", "/api-explorer", "/assets/worker.js"}) {
        const auto answer = send_request(server.port(), verb::get, path);
        ASSERT_EQ(answer.result_int(), 200) << path;
        EXPECT_EQ(header(answer, "X-Content-Type-Options"), "nosniff") << path;
        EXPECT_EQ(header(answer, "Referrer-Policy"), "no-referrer") << path;
        const auto policy = header(answer, "Content-Security-Policy");
        EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos) << path;
        EXPECT_NE(policy.find("script-src 'self' 'wasm-unsafe-eval'"), std::string::npos) << policy;
        EXPECT_NE(policy.find("object-src 'none'"), std::string::npos) << policy;
    }
    const auto page_policy = header(send_request(server.port(), verb::get, "/"), "Content-Security-Policy");
    EXPECT_NE(page_policy.find("'sha256-" + std::string(hash.data()) + "'"), std::string::npos) << page_policy;
    EXPECT_NE(page_policy.find("https://*.googletagmanager.com"), std::string::npos) << page_policy;
    // A file is not a page: no hashes, no tag manager.
    const auto worker_policy =
        header(send_request(server.port(), verb::get, "/assets/worker.js"), "Content-Security-Policy");
    // These searches would also pass on an empty policy; the loop above has already required one
    // for this path.
    EXPECT_EQ(worker_policy.find("sha256-"), std::string::npos) << worker_policy;
    EXPECT_EQ(worker_policy.find("googletagmanager"), std::string::npos) << worker_policy;
}

TEST(WebRoot, ABuildWithoutTheTagManagerAllowsNoOutsideScript) {
    const TempDir root;
    std::ofstream(root.path() + "/index.html") << "<html><script type=\"module\" src=\"/assets/i.js\"></script></html>";
    ServerProcess server({"--web-root", root.path()});
    const auto policy = header(send_request(server.port(), verb::get, "/"), "Content-Security-Policy");
    // The semicolon matters: it shows that the source list ends here, with no hash or origin after
    // it. The script tag has a src and no inline text, so there is nothing to hash.
    EXPECT_NE(policy.find("script-src 'self' 'wasm-unsafe-eval';"), std::string::npos) << policy;
    EXPECT_EQ(policy.find("https:"), std::string::npos) << policy;
}

// Client-side routes load the page; a missing file is 404, so a missing installer never downloads
// as the page under the installer's name.
TEST(WebRoot, AMissingFileIsNotFoundWhileRoutesLoadThePage) {
    const TempDir root;
    std::ofstream(root.path() + "/index.html") << "<html>app shell</html>";
    std::ofstream(root.path() + "/corvane-extension.zip") << "PK";
    ServerProcess server({"--web-root", root.path()});
    struct Case {
        const char* path;
        int status;
    };
    // The three paths that are missing and expect 404 end in a file extension; the three that load
    // the page have none. The zip exists on disk, so its 200 comes from the file itself.
    for (const auto& [path, status] : std::vector<Case>{
             {"/corvane-setup-prod.msi", 404},
             {"/corvane-setup-dev.msi", 404},
             {"/assets/missing.js", 404},
             {"/corvane-extension.zip", 200},
             {"/api-explorer/request/4b1e-77", 200},
             {"/join-workspace/0f3a9c", 200},
             {"/mock", 200},
         }) {
        const auto answer = send_request(server.port(), verb::get, path);
        EXPECT_EQ(answer.result_int(), status) << path;
        if (status == 404) {
            EXPECT_EQ(answer.body().find("app shell"), std::string::npos) << path;
        }
    }
}

// One table serves the web root and the desktop program's embedded files.
TEST(WebRoot, FilesAreServedWithTheSharedContentTypes) {
    const TempDir root;
    std::ofstream(root.path() + "/index.html") << "<html></html>";
    const std::vector<std::pair<std::string, std::string>> files{
        {"/locales/en/translation.json", "application/json; charset=utf-8"},
        {"/assets/index.js.map", "application/json; charset=utf-8"},
        {"/assets/roboto.ttf", "font/ttf"},
        {"/assets/engine.wasm", "application/wasm"},
        {"/corvane-extension.zip", "application/zip"},
    };
    for (const auto& [path, type] : files) {
        // The paths begin with a slash, so they are joined as strings: fs::path's / operator would
        // drop the root and keep only the absolute right-hand side.
        fs::create_directories(fs::path(root.path() + path).parent_path());
        // The content is the same for every file, so the expected type can only come from the
        // name. For index.js.map it is the last extension that counts.
        std::ofstream(root.path() + path) << "x";
    }
    ServerProcess server({"--web-root", root.path()});
    for (const auto& [path, type] : files) {
        EXPECT_EQ(header(send_request(server.port(), verb::get, path), "Content-Type"), type) << path;
    }
}

}  // namespace
}  // namespace corvane::testing
