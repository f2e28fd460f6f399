/*
 * Looks up web app files in a sorted index, unpacks them from the linked blob and keeps recently
 * used ones in memory. A request enters through serve, which resolves the path to an entry and
 * then takes the bytes from the cache or decompresses them. The cache keys are views of the
 * entries' paths, so the index must outlive the table.
 */
#include "assets/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "mime/content_types.hpp"

namespace corvane::host {

EmbeddedAssetTable::EmbeddedAssetTable(std::span<const EmbeddedAsset> entries, const unsigned char* blob,
                                       std::size_t cache_budget)
    : entries_(entries), blob_(blob), cache_budget_(cache_budget) {}

const EmbeddedAsset* EmbeddedAssetTable::find(std::string_view path) const {
    // The binary search needs the entries in ascending path order; in an unsorted index it would
    // miss files that exist.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                               [](const EmbeddedAsset& entry, std::string_view key) { return entry.path < key; });
    return it != entries_.end() && it->path == path ? &*it : nullptr;
}

const EmbeddedAsset* EmbeddedAssetTable::resolve(std::string_view path) const {
    if (const auto* entry = find(path)) return entry;
    const std::string text(path);
    if (const auto* entry = find(text + ".html")) return entry;
    // Without its trailing slashes "/docs/" becomes "/docs/index.html", and "/" becomes
    // "/index.html".
    std::string_view directory = path;
    while (!directory.empty() && directory.back() == '/') directory.remove_suffix(1);
    if (const auto* entry = find(std::string(directory) + "/index.html")) return entry;
    if (mime::has_file_extension(path)) return nullptr;
    return find("/index.html");
}

std::string EmbeddedAssetTable::decompress(const EmbeddedAsset& entry) const {
    std::string bytes(entry.size, '\0');
    // Goes in as the room available and comes back as the bytes written, so a short result is
    // caught below too.
    size_t decoded = bytes.size();
    auto result = BrotliDecoderDecompress(entry.compressed_size, blob_ + entry.offset, &decoded,
                                          reinterpret_cast<uint8_t*>(bytes.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size) {
        throw std::runtime_error("corrupt embedded file " + std::string(entry.path));
    }
    return bytes;
}

std::shared_ptr<const std::string> EmbeddedAssetTable::cached(const EmbeddedAsset& entry) {
    if (auto hit = cache_.find(entry.path); hit != cache_.end()) {
        // Moves the entry to the recent end; splice keeps the stored iterator valid.
        recent_.splice(recent_.end(), recent_, hit->second.second);
        return hit->second.first;
    }
    auto bytes = std::make_shared<const std::string>(decompress(entry));
    // A file above the whole budget is handed out uncached. This also ends the loop below: with
    // the cache empty, anything left fits.
    if (bytes->size() > cache_budget_) return bytes;
    while (cache_bytes_ + bytes->size() > cache_budget_) {
        auto oldest = cache_.find(recent_.front());
        cache_bytes_ -= oldest->second.first->size();
        cache_.erase(oldest);
        recent_.pop_front();
    }
    recent_.push_back(entry.path);
    cache_.emplace(entry.path, std::make_pair(bytes, std::prev(recent_.end())));
    cache_bytes_ += bytes->size();
    return bytes;
}

std::optional<ServedAsset> EmbeddedAssetTable::serve(std::string_view path) {
    const auto* entry = resolve(path);
    if (!entry) return std::nullopt;
    // Type and cache key come from the entry found, so all routes that fall back to the page share
    // one copy.
    return ServedAsset{entry->path, mime::content_type_for(entry->path), cached(*entry)};
}

}  // namespace corvane::host
