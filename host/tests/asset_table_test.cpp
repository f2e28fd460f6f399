/*
 * Checks that web files packed into a brotli-compressed table come out as they went in, and that a
 * requested address ends at the right file or at none. A small hand-made table serves the cases on
 * fallback, content types, eviction and corrupt data; the last test compares the table linked into
 * the program with the files on disk. A test that changes the small table's entries or blob does
 * so before asking it for a lookup table.
 */
#include "assets/asset_table.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "mime/content_types.hpp"

namespace fs = std::filesystem;
using corvane::host::EmbeddedAsset;
using corvane::host::EmbeddedAssetTable;

namespace {

// `size` goes in as the room available and comes back as the bytes written, so the final resize
// cuts off the unused tail.
std::string brotli(const std::string& bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    size_t size = out.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                          reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                          reinterpret_cast<uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

// A small table built the way the generator builds one: sorted paths, slices of one blob.
struct SmallTable {
    // Kept in path order by hand: the constructor copies this order into `entries`, and tests
    // below pick entries by index.
    std::vector<std::pair<std::string, std::string>> files{
        {"/about.html", "about page"},
        {"/assets/app.js", "console.log(1)"},
        {"/docs/index.html", "docs index"},
        {"/index.html", "<!doctype html>"},
        {"/logo.svg", "<svg/>"},
    };
    std::string blob;
    std::vector<EmbeddedAsset> entries;

    SmallTable() {
        for (const auto& [path, bytes] : files) {
            auto compressed = brotli(bytes);
            // The offset is the blob's length before the append, so slices touch: the first file
            // starts at 0, the second where the first one's compressed bytes end.
            entries.push_back({path, blob.size(), compressed.size(), bytes.size()});
            blob += compressed;
        }
    }
    EmbeddedAssetTable table(std::size_t budget = 1 << 20) const {
        // The blob goes in as a bare pointer without a length, so the entries' offsets and sizes
        // are its only bounds.
        return EmbeddedAssetTable(entries, reinterpret_cast<const unsigned char*>(blob.data()), budget);
    }
};

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(EmbeddedAssetTable, LookupFollowsTheFallbackChain) {
    SmallTable small;
    auto table = small.table();
    struct Case {
        std::string_view requested, answered;
    };
    for (const auto& [requested, answered] : std::vector<Case>{
             {"/logo.svg", "/logo.svg"},
             {"/about", "/about.html"},
             {"/docs", "/docs/index.html"},
             {"/docs/", "/docs/index.html"},
             {"/", "/index.html"},
             {"/api-explorer/request/5d1c", "/index.html"},
             {"/join-workspace/0f3a", "/index.html"},
         }) {
        auto served = table.serve(requested);
        ASSERT_TRUE(served) << requested;
        EXPECT_EQ(served->path, answered) << requested;
    }
}

// A missing download must not arrive as the page saved under the download's name.
TEST(EmbeddedAssetTable, AMissingFileIsNotAnsweredWithThePage) {
    SmallTable small;
    auto table = small.table();
    for (const auto* path : {"/assets/missing.js", "/corvane-setup-prod.msi", "/corvane-setup-dev.msi", "/docs/a.zip"})
        EXPECT_FALSE(table.serve(path)) << path;
    struct Case {
        std::string_view path;
        bool has_extension;
    };
    // In these cases an extension needs a name before the dot and a short run of letters or digits
    // after it: `.woff2` passes, while a leading or trailing dot, a hyphen or ten letters fail.
    for (const auto& [path, expected] : std::vector<Case>{
             {"/corvane-extension.zip", true},
             {"/assets/index-Ab12.js", true},
             {"/roboto.woff2", true},
             {"/api-explorer", false},
             {"/api-explorer/request/4b1e-77", false},
             {"/.hidden", false},
             {"/v1.2/", false},
             {"/name.", false},
             {"/a.b-c", false},
             {"/a.toolongext", false},
         }) {
        EXPECT_EQ(corvane::mime::has_file_extension(path), expected) << path;
    }
}

TEST(EmbeddedAssetTable, ServesDecompressedBytesWithTheirContentType) {
    SmallTable small;
    auto table = small.table();
    auto script = table.serve("/assets/app.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(*script->bytes, "console.log(1)");
    EXPECT_EQ(script->content_type, "text/javascript; charset=utf-8");
    EXPECT_EQ(table.serve("/logo.svg")->content_type, "image/svg+xml");
    EXPECT_EQ(table.serve("/")->content_type, "text/html; charset=utf-8");
    EXPECT_EQ(corvane::mime::content_type_for("/corvane-extension.zip"), "application/zip");
    EXPECT_EQ(corvane::mime::content_type_for("/assets/roboto-latin-400-normal.woff2"), "font/woff2");
    EXPECT_EQ(corvane::mime::content_type_for("/corvane-setup-prod.exe"), "application/octet-stream");
}

TEST(EmbeddedAssetTable, ATableWithoutIndexHasNoLastFallback) {
    SmallTable small;
    // Index 3 is `/index.html`. Its bytes stay in the blob, so the other entries' offsets still
    // hold.
    small.entries.erase(small.entries.begin() + 3);
    auto table = small.table();
    EXPECT_FALSE(table.serve("/nowhere"));
}

TEST(EmbeddedAssetTable, AnEvictedFileIsDecompressedAgain) {
    SmallTable small;
    auto table = small.table(15);  // room for one ten-byte file at a time
    auto first = table.serve("/about")->bytes;
    EXPECT_EQ(table.serve("/about")->bytes, first);  // a hit hands out the cached copy
    // Ten more bytes would make 20, over the budget of 15, so serving this file pushes
    // `/about.html` out.
    EXPECT_EQ(*table.serve("/docs")->bytes, "docs index");
    auto again = table.serve("/about")->bytes;
    // Compares the handles, not the text: equal text behind a different handle shows that the file
    // was decompressed a second time.
    EXPECT_NE(again, first);
    EXPECT_EQ(*again, "about page");
}

TEST(EmbeddedAssetTable, CorruptBytesAreAnError) {
    SmallTable small;
    // XOR with a non-zero value is certain to change a byte, and these two open the first file's
    // stream.
    small.blob[small.entries[0].offset] ^= 0x5a;
    small.blob[small.entries[0].offset + 1] ^= 0x5a;
    auto table = small.table();
    EXPECT_THROW(table.decompress(small.entries[0]), std::runtime_error);
}

// Every file of the web app's build and the extension package comes back byte for byte.
TEST(EmbeddedAssetTable, TheLinkedTableRoundTripsEveryFile) {
    EmbeddedAssetTable table(corvane::host::embedded_asset_entries(), corvane_asset_blob);
    // Counts the files on disk, so the size check below also catches a table entry with no file
    // behind it.
    std::size_t expected = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CORVANE_TEST_UI_DIST)) {
        if (!entry.is_regular_file()) continue;
        ++expected;
        // generic_string gives forward slashes on every platform, so `assets/app.js` becomes
        // `/assets/app.js`, the form of the table's keys.
        const std::string path = "/" + fs::relative(entry.path(), CORVANE_TEST_UI_DIST).generic_string();
        const auto* found = table.find(path);
        ASSERT_NE(found, nullptr) << path;
        EXPECT_EQ(table.decompress(*found), read_file(entry.path())) << path;
    }
    const auto* extension = table.find("/corvane-extension.zip");
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(table.decompress(*extension), read_file(CORVANE_TEST_EXTENSION_ZIP));
    EXPECT_EQ(table.size(), expected + 1);
    EXPECT_NE(table.find("/index.html"), nullptr);
    EXPECT_TRUE(std::is_sorted(table.entries().begin(), table.entries().end(),
                               [](const EmbeddedAsset& a, const EmbeddedAsset& b) { return a.path < b.path; }));
}
