#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace corvane::host {

// One file of the web app as the build-time generator stored it: a slice of the linked blob.
struct EmbeddedAsset {
    std::string_view path;
    std::size_t offset;
    std::size_t compressed_size;
    std::size_t size;
};

// Both come from the generated index and the blob linked into the program, sorted by path.
std::span<const EmbeddedAsset> embedded_asset_entries();

}  // namespace corvane::host

extern "C" const unsigned char corvane_asset_blob[];
