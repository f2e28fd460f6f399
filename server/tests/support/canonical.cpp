/*
 * Rebuilds a workspace document so that folder nesting and list order no longer affect a
 * comparison. The work is done on a copy: each collection's folder tree is flattened first and
 * then sorted by id, along with the requests, collections and environments.
 */
#include "support/canonical.hpp"

#include <algorithm>

namespace corvane::testing {

namespace json = boost::json;

namespace {

void sort_by_id(json::array& list) {
    std::ranges::sort(list, {}, [](const json::value& item) { return std::string(item.at("id").as_string()); });
}

// Appends each folder with its own `folders` emptied, then descends into the original's nested
// list, so A holding B holding C comes out as A, B, C with each folder's requests still attached
// to it.
void collect_folders(const json::array& folders, json::array& flat) {
    for (const auto& folder : folders) {
        auto copy = folder.as_object();
        const auto* nested = folder.as_object().if_contains("folders");
        copy["folders"] = json::array{};
        if (auto* requests = copy.if_contains("requests")) sort_by_id(requests->as_array());
        flat.push_back(std::move(copy));
        if (nested != nullptr) collect_folders(nested->as_array(), flat);
    }
}

}  // namespace

json::value canonical(const json::value& document) {
    auto out = document.as_object();
    out.erase("user");
    out.erase("dashboard");
    if (auto* collections = out.if_contains("collections")) {
        for (auto& collection : collections->as_array()) {
            auto& object = collection.as_object();
            json::array flat;
            if (const auto* folders = object.if_contains("folders")) collect_folders(folders->as_array(), flat);
            sort_by_id(flat);
            object["folders"] = std::move(flat);
            if (auto* requests = object.if_contains("requests")) sort_by_id(requests->as_array());
        }
        sort_by_id(collections->as_array());
    }
    if (auto* environments = out.if_contains("environments")) sort_by_id(environments->as_array());
    return out;
}

}  // namespace corvane::testing
