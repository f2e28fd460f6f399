/*
 * Keeps collections, folders, requests and environments in flat vectors linked by ids, and changes
 * them through randomly chosen edits. An edit updates the vectors and appends the matching
 * operation to changes_, so replaying the operations and taking a snapshot describe the same state
 * by two routes. The random choices come from the one seeded generator and ids and names also use
 * a shared counter, so the sequence of draws decides the whole run. Adding or moving a draw
 * changes what a given seed produces from that point on.
 */
#include "support/client_model.hpp"

#include <algorithm>

namespace corvane::testing {

namespace json = boost::json;

namespace {

// An absent id is sent as an explicit null, so the key is present in the operation either way.
json::value nullable(const std::optional<std::string>& text) {
    return text ? json::value(*text) : json::value(nullptr);
}

template <class Record>
void sort_for_display(std::vector<Record>& records) {
    // Orders can tie, as new folders all start at 0 and moved requests all get 9999. The id then
    // decides, which keeps the result independent of the vector's own sequence.
    std::ranges::sort(
        records, [](const Record& a, const Record& b) { return a.order != b.order ? a.order < b.order : a.id < b.id; });
}

// Rewrites a group's order to 0, 1, 2, … in a shuffled sequence and returns the ids in it.
template <class Record>
std::vector<std::string> shuffle_group(std::vector<Record*>& group, std::mt19937& random) {
    // The group holds pointers into the model's vectors, so the new orders land in the model while
    // the records keep their places there. The vector must not grow or shrink while such a group
    // is in use.
    std::ranges::shuffle(group, random);
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < group.size(); ++i) {
        group[i]->order = static_cast<int>(i);
        ids.push_back(group[i]->id);
    }
    return ids;
}

json::array id_array(const std::vector<std::string>& ids) {
    json::array out;
    for (const auto& id : ids) out.emplace_back(id);
    return out;
}

}  // namespace

// The counter is shared by the different kinds of record and never goes back, so an id is not
// reused even after a delete. With the counter at 4, new_id("r") gives "r5-" and a random number
// from 0 to 999.
std::string ClientModel::new_id(const char* prefix) {
    return std::string(prefix) + std::to_string(++counter_) + "-" + std::to_string(random_() % 1000);
}

// Returns an index from 0 to count - 1. The count must be at least 1, since 0 - 1 wraps to the
// largest size_t, so callers test for an empty vector first.
std::size_t ClientModel::pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
}

// Operation ids follow the length of the log, op-1, op-2 and so on, and the time is constant, so
// neither depends on when the test runs.
void ClientModel::record(json::object op) {
    op["id"] = "op-" + std::to_string(changes_.size() + 1);
    op["createdAt"] = "2026-01-01T00:00:00.000Z";
    changes_.push_back(std::move(op));
}

// Carries neither the order nor the parent ids. A request's place is told by the operation's own
// fields or, in a snapshot, by the list it sits in.
json::object ClientModel::wire(const Request& request) const {
    return {{"id", request.id},
            {"name", request.name},
            {"method", "GET"},
            {"url", request.url},
            {"auth", nullptr},
            {"headers", json::array{}},
            {"query_params", json::array{}},
            {"body", {{"type", "none"}}},
            {"pre_script", ""},
            {"post_script", ""},
            {"timeout", nullptr}};
}

// The folder and request lists are always empty here, and snapshot() fills them in. An
// update_collection operation therefore carries empty lists even when the model still holds
// children.
json::object ClientModel::wire(const Collection& collection) const {
    return {{"id", collection.id},        {"name", collection.name},  {"auth", nullptr},
            {"variables", json::array{}}, {"folders", json::array{}}, {"requests", json::array{}}};
}

json::object ClientModel::wire(const Folder& folder) const {
    return {{"id", folder.id},
            {"name", folder.name},
            {"auth", nullptr},
            {"folders", json::array{}},
            {"requests", json::array{}}};
}

json::object ClientModel::wire(const Environment& environment) const {
    return {{"id", environment.id},
            {"name", environment.name},
            {"variables", json::array{{{"key", "v"}, {"value", environment.value}, {"enabled", true}}}}};
}

// Counts the requests in one container. A folder id alone identifies its group, and the collection
// is compared only when there is no folder. With both absent this counts the requests outside any
// collection.
std::size_t ClientModel::siblings(const std::optional<std::string>& collection_id,
                                  const std::optional<std::string>& folder_id) const {
    return static_cast<std::size_t>(std::ranges::count_if(requests_, [&](const Request& r) {
        return r.folder_id == folder_id && (folder_id || r.collection_id == collection_id);
    }));
}

void ClientModel::create_collection() {
    // Braced initializers run from left to right, so new_id has already raised the counter when
    // the name reads it: the collection with id "c1-..." is named "Collection 1".
    Collection collection{new_id("c"), "Collection " + std::to_string(counter_), static_cast<int>(collections_.size())};
    collections_.push_back(collection);
    record({{"type", "create_collection"}, {"collection_id", collection.id}, {"collection", wire(collection)}});
}

void ClientModel::create_folder() {
    // A folder needs a collection to live in, so with none present the edit becomes the creation
    // of one and no folder is made.
    if (collections_.empty()) return create_collection();
    const auto& collection = collections_[pick(collections_.size())];
    // New folders all get order 0 and so are displayed by id until a reorder numbers them.
    Folder folder{new_id("f"), "Folder", collection.id, 0};
    folders_.push_back(folder);
    record({{"type", "create_folder"},
            {"folder_id", folder.id},
            {"collection_id", folder.collection_id},
            {"parent_folder_id", nullptr},
            {"folder", wire(folder)}});
}

void ClientModel::create_request() {
    Request request{new_id("r"), "Request", "https://example.test/" + std::to_string(counter_), {}, {}, 0};
    // 0 leaves the request outside any collection, 1 puts it in a collection and 2 in a folder. If
    // the chosen kind has no members, the request also stays outside.
    const auto where = pick(3);
    if (where == 1 && !collections_.empty()) {
        request.collection_id = collections_[pick(collections_.size())].id;
    } else if (where == 2 && !folders_.empty()) {
        const auto& folder = folders_[pick(folders_.size())];
        // A request in a folder carries the folder's collection id as well. Deleting a collection
        // and building a snapshot both rely on the two ids agreeing.
        request.collection_id = folder.collection_id;
        request.folder_id = folder.id;
    }
    // Taken before the request is added, so it equals the number of existing siblings: 3 siblings
    // give order 3.
    request.order = static_cast<int>(siblings(request.collection_id, request.folder_id));
    requests_.push_back(request);
    record({{"type", "create_request"},
            {"request_id", request.id},
            {"collection_id", nullable(request.collection_id)},
            {"folder_id", nullable(request.folder_id)},
            {"request", wire(request)}});
}

// Renames one random record and sends its full wire form as the descriptor. When the chosen kind
// has no members, nothing changes and nothing is recorded.
void ClientModel::update_something() {
    const auto what = pick(3);
    if (what == 0 && !requests_.empty()) {
        auto& request = requests_[pick(requests_.size())];
        // The counter is raised here and read again for the name, so one edit shares a number:
        // "?v=7" goes with "Renamed 7".
        request.url += "?v=" + std::to_string(++counter_);
        request.name = "Renamed " + std::to_string(counter_);
        record({{"type", "update_request"}, {"request_id", request.id}, {"update_descriptor", wire(request)}});
    } else if (what == 1 && !collections_.empty()) {
        auto& collection = collections_[pick(collections_.size())];
        collection.name = "Collection renamed " + std::to_string(++counter_);
        record(
            {{"type", "update_collection"}, {"collection_id", collection.id}, {"update_descriptor", wire(collection)}});
    } else if (what == 2 && !folders_.empty()) {
        auto& folder = folders_[pick(folders_.size())];
        folder.name = "Folder renamed " + std::to_string(++counter_);
        record({{"type", "update_folder"}, {"folder_id", folder.id}, {"update_descriptor", wire(folder)}});
    }
}

// Removes one record with whatever it contains, but records a single operation for the top record.
// Whoever replays the log has to remove the children by itself.
void ClientModel::delete_something() {
    const auto what = pick(3);
    if (what == 0 && !requests_.empty()) {
        const auto index = pick(requests_.size());
        // Copied before the erase, because the operation still needs the ids of the request that
        // is gone.
        const auto request = requests_[index];
        requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(index));
        record({{"type", "delete_request"},
                {"request_id", request.id},
                {"collection_id", nullable(request.collection_id)},
                {"folder_id", nullable(request.folder_id)}});
    } else if (what == 1 && !folders_.empty()) {
        // A copy, since erase_if shifts the elements of folders_ and a reference would end up
        // naming another folder while the predicate still reads it.
        const auto folder = folders_[pick(folders_.size())];
        std::erase_if(requests_, [&](const Request& r) { return r.folder_id == folder.id; });
        std::erase_if(folders_, [&](const Folder& f) { return f.id == folder.id; });
        record({{"type", "delete_folder"}, {"folder_id", folder.id}, {"collection_id", folder.collection_id}});
    } else if (what == 2 && !collections_.empty()) {
        const auto collection = collections_[pick(collections_.size())];
        // This also catches the requests inside the collection's folders, because they carry its
        // id too.
        std::erase_if(requests_, [&](const Request& r) { return r.collection_id == collection.id; });
        std::erase_if(folders_, [&](const Folder& f) { return f.collection_id == collection.id; });
        std::erase_if(collections_, [&](const Collection& c) { return c.id == collection.id; });
        record({{"type", "delete_collection"}, {"collection_id", collection.id}});
    }
}

// Dropped onto another container: moved with order 9999, then saved there.
void ClientModel::move_request() {
    if (requests_.empty()) return;
    auto& request = requests_[pick(requests_.size())];
    // Captured before the ids below are overwritten, or `from` would show the destination.
    json::object from{{"collection_id", nullable(request.collection_id)}, {"folder_id", nullable(request.folder_id)}};
    const auto where = pick(3);
    if (where == 0) {
        request.collection_id.reset();
        request.folder_id.reset();
    } else if (where == 1 && !collections_.empty()) {
        request.collection_id = collections_[pick(collections_.size())].id;
        request.folder_id.reset();
    } else if (where == 2 && !folders_.empty()) {
        const auto& folder = folders_[pick(folders_.size())];
        request.collection_id = folder.collection_id;
        request.folder_id = folder.id;
    } else {
        // The chosen kind of target does not exist. No field has been touched yet, so the request
        // stays put and no operation is recorded.
        return;
    }
    // Sorts the request behind siblings numbered from 0. Several moved requests share this value
    // until a reorder renumbers them, and their ids decide meanwhile.
    request.order = 9999;
    record({{"type", "move_request"},
            {"request_id", request.id},
            {"from", std::move(from)},
            {"to", {{"collection_id", nullable(request.collection_id)}, {"folder_id", nullable(request.folder_id)}}},
            {"order", 9999}});
    // One move thus adds two operations to the log, with the update after the move it belongs to.
    record({{"type", "update_request"}, {"request_id", request.id}, {"update_descriptor", wire(request)}});
}

void ClientModel::move_folder() {
    if (folders_.empty() || collections_.empty()) return;
    auto& folder = folders_[pick(folders_.size())];
    const auto& target = collections_[pick(collections_.size())];
    // Moving a folder to the collection it is already in changes nothing, so it is not recorded.
    if (target.id == folder.collection_id) return;
    folder.collection_id = target.id;
    // The folder's requests must follow it. snapshot() matches on both the collection and the
    // folder id, so a request left with the old collection would vanish from the document.
    for (auto& request : requests_) {
        if (request.folder_id == folder.id) request.collection_id = target.id;
    }
    record({{"type", "move_folder"}, {"folder_id", folder.id}, {"to_collection_id", target.id}});
}

// Building the operation is also what changes the model, as shuffle_group writes the new orders
// while returning the ids. The order therefore matches the recorded list by construction.
void ClientModel::reorder_something() {
    const auto what = pick(3);
    if (what == 0) {
        std::vector<Collection*> group;
        for (auto& collection : collections_) group.push_back(&collection);
        // There is no test for an empty vector here, so without collections an operation with an
        // empty id list is recorded.
        record({{"type", "reorder_collections"}, {"ordered_collection_ids", id_array(shuffle_group(group, random_))}});
    } else if (what == 1 && !collections_.empty()) {
        const auto collection_id = collections_[pick(collections_.size())].id;
        std::vector<Folder*> group;
        for (auto& folder : folders_) {
            if (folder.collection_id == collection_id) group.push_back(&folder);
        }
        record({{"type", "reorder_folders"},
                {"collection_id", collection_id},
                {"ordered_folder_ids", id_array(shuffle_group(group, random_))}});
    } else if (what == 2 && !requests_.empty()) {
        const auto& sample = requests_[pick(requests_.size())];
        const auto collection_id = sample.collection_id;
        const auto folder_id = sample.folder_id;
        std::vector<Request*> group;
        for (auto& request : requests_) {
            // The same grouping rule as in siblings(), so the list names the full set of requests
            // that share the sample's container.
            if (request.folder_id == folder_id && (folder_id || request.collection_id == collection_id)) {
                group.push_back(&request);
            }
        }
        record({{"type", "reorder_requests"},
                {"collection_id", nullable(collection_id)},
                {"folder_id", nullable(folder_id)},
                {"ordered_request_ids", id_array(shuffle_group(group, random_))}});
    }
}

// The first environment edit always creates one, because the other branches need an environment to
// pick.
void ClientModel::environment_edit() {
    const auto what = pick(4);
    if (what == 0 || environments_.empty()) {
        // new_id raises the counter first and `created` takes the value after it. The value only
        // grows, so sorting by it gives the order of creation.
        Environment environment{new_id("e"), "Environment", "1", ++counter_};
        environments_.push_back(environment);
        record(
            {{"type", "create_environment"}, {"environment_id", environment.id}, {"environment", wire(environment)}});
    } else if (what == 1) {
        auto& environment = environments_[pick(environments_.size())];
        environment.value = std::to_string(++counter_);
        record({{"type", "update_environment"},
                {"environment_id", environment.id},
                {"update_descriptor", wire(environment)}});
    } else if (what == 2) {
        const auto index = pick(environments_.size());
        const auto id = environments_[index].id;
        environments_.erase(environments_.begin() + static_cast<std::ptrdiff_t>(index));
        record({{"type", "delete_environment"}, {"environment_id", id}});
    } else {
        // One time in four the active environment is cleared. Otherwise any existing environment
        // may be picked, including the one already active.
        active_environment_ =
            pick(4) == 0 ? json::value(nullptr) : json::value(environments_[pick(environments_.size())].id);
        record({{"type", "set_active_environment"}, {"environment_id", active_environment_}});
    }
}

// Of ten equally likely draws two create a request, and each other kind of edit gets one. An edit
// may record no operation or, for a moved request, two, so the number of calls is not the length
// of the log.
void ClientModel::random_edit() {
    switch (pick(10)) {
        case 0:
            return create_collection();
        case 1:
            return create_folder();
        case 2:
        case 3:
            return create_request();
        case 4:
            return update_something();
        case 5:
            return delete_something();
        case 6:
            return move_request();
        case 7:
            return move_folder();
        case 8:
            return reorder_something();
        default:
            return environment_edit();
    }
}

// Sorts copies, so taking a snapshot leaves the model and its later random edits as they were. The
// requests are sorted once as a whole, and filtering them by container keeps that order.
json::object ClientModel::snapshot() const {
    auto collections = collections_;
    auto folders = folders_;
    auto requests = requests_;
    sort_for_display(collections);
    sort_for_display(folders);
    sort_for_display(requests);
    const auto requests_in = [&](const std::optional<std::string>& collection_id,
                                 const std::optional<std::string>& folder_id) {
        json::array out;
        for (const auto& request : requests) {
            // Both ids must match. The collection's own list is asked for with no folder id, which
            // keeps requests inside folders from being listed twice.
            if (request.folder_id == folder_id && request.collection_id == collection_id) out.push_back(wire(request));
        }
        return out;
    };
    json::array wire_collections;
    for (const auto& collection : collections) {
        auto record = wire(collection);
        json::array wire_folders;
        for (const auto& folder : folders) {
            if (folder.collection_id != collection.id) continue;
            auto folder_record = wire(folder);
            folder_record["requests"] = requests_in(collection.id, folder.id);
            wire_folders.push_back(std::move(folder_record));
        }
        record["folders"] = std::move(wire_folders);
        // Only requests with a collection find a place in the document. Those outside any
        // collection are left out, though their operations are in the log.
        record["requests"] = requests_in(collection.id, std::nullopt);
        wire_collections.push_back(std::move(record));
    }
    auto environments = environments_;
    std::ranges::sort(environments, {}, &Environment::created);
    json::array wire_environments;
    for (const auto& environment : environments) wire_environments.push_back(wire(environment));
    return {{"collections", std::move(wire_collections)}, {"environments", std::move(wire_environments)}};
}

}  // namespace corvane::testing
