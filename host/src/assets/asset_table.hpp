#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "assets/embedded_assets.hpp"

namespace corvane::host {

struct ServedAsset {
    std::string_view path;  // the entry that answered, after the fallbacks
    std::string_view content_type;
    std::shared_ptr<const std::string> bytes;
};

// The web app's files, Brotli-compressed inside the executable. Used from the UI thread only.
class EmbeddedAssetTable {
public:
    EmbeddedAssetTable(std::span<const EmbeddedAsset> entries, const unsigned char* blob,
                       std::size_t cache_budget = 16u << 20);

    std::size_t size() const { return entries_.size(); }
    std::span<const EmbeddedAsset> entries() const { return entries_; }

    const EmbeddedAsset* find(std::string_view path) const;
    // The exact path, then ".html", then "/index.html" appended, then "/index.html" itself, so
    // every client-side route loads the interface; a missing file (a path with an extension) is
    // not found rather than answered with the page.
    const EmbeddedAsset* resolve(std::string_view path) const;
    std::string decompress(const EmbeddedAsset& entry) const;  // throws std::runtime_error on corrupt data
    std::optional<ServedAsset> serve(std::string_view path);

private:
    std::shared_ptr<const std::string> cached(const EmbeddedAsset& entry);

    std::span<const EmbeddedAsset> entries_;
    const unsigned char* blob_;
    // Hot files (the page and its bundle on every reload) stay decompressed, least recently used first out.
    std::size_t cache_budget_;
    std::size_t cache_bytes_ = 0;
    std::list<std::string_view> recent_;
    std::unordered_map<std::string_view,
                       std::pair<std::shared_ptr<const std::string>, std::list<std::string_view>::iterator>>
        cache_;
};

}  // namespace corvane::host
