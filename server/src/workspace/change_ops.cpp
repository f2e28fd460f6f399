/*
 * Applies a list of change operations to a stored workspace in place and reports one result for
 * each. An operation's type picks a handler from a table; the handler reads its payload through
 * helpers that throw Rejected on a bad member, finds records through a Tree over the document, and
 * checks new content before it replaces or moves a record. A Rejected ends only the operation that
 * raised it and becomes its message, so earlier operations stay applied and later ones still run.
 * Lookups also track how many levels of lists and objects enclose a record, which the nesting
 * checks need.
 */
#include "workspace/change_ops.hpp"

#include <functional>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace corvane::workspace {

namespace json = boost::json;

namespace {

// Thrown inside this file only: the operation being applied cannot apply.
struct Rejected : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- reading the payload

const json::value& member(const json::object& op, std::string_view name) {
    // Only an absent member is rejected here; a null one is returned like any other value. The
    // reference points into op and is good only as long as op is.
    const auto* value = op.if_contains(name);
    if (value == nullptr) throw Rejected(std::string(name) + " is missing");
    return *value;
}

std::string text(const json::object& op, std::string_view name) {
    const auto& value = member(op, name);
    if (!value.is_string() || value.as_string().empty())
        throw Rejected(std::string(name) + " must be a non-empty text");
    return std::string(value.as_string());
}

// A text or null; absent counts as null.
std::optional<std::string> optional_text(const json::object& op, std::string_view name) {
    const auto* value = op.if_contains(name);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (!value->is_string()) throw Rejected(std::string(name) + " must be a text or null");
    // An empty text is returned as a text, not as null, so callers go on to look it up as an id.
    return std::string(value->as_string());
}

const json::object& object_member(const json::object& op, std::string_view name) {
    const auto& value = member(op, name);
    if (!value.is_object()) throw Rejected(std::string(name) + " must be an object");
    return value.as_object();
}

std::vector<std::string> id_list(const json::object& op, std::string_view name) {
    const auto& value = member(op, name);
    if (!value.is_array()) throw Rejected(std::string(name) + " must be a list of ids");
    // An empty list is accepted; a reorder with it leaves the records as they were.
    std::vector<std::string> ids;
    for (const auto& item : value.as_array()) {
        if (!item.is_string()) throw Rejected(std::string(name) + " must be a list of ids");
        ids.emplace_back(item.as_string());
    }
    return ids;
}

// Turns the message of a failed content check into a rejection of the whole operation; no message
// means the content passed.
void check(const std::optional<std::string>& problem) {
    if (problem) throw Rejected(*problem);
}

// ---- the document tree

json::array& list_of(json::object& owner, std::string_view name) {
    // Writes as well as reads: an absent member, or one that is not a list, becomes an empty list
    // in the owner. Even a lookup that finds nothing can therefore add empty lists to the
    // document.
    auto& value = owner[name];
    if (!value.is_array()) value = json::array{};
    return value.as_array();
}

// The record must be an object, which find_in checks first. A record whose id is absent or not a
// text matches nothing.
bool has_id(const json::value& record, std::string_view id) {
    const auto* value = record.as_object().if_contains("id");
    return value != nullptr && value->is_string() && value->as_string() == id;
}

// Where a record sits: its list, its index there, and how many levels of lists and objects
// enclose it in the stored text.
struct Place {
    // Points into the document without owning anything. Adding to or erasing from the list can
    // make the index name another record, so a Place is to be used before its list changes.
    json::array* list = nullptr;
    std::size_t index = 0;
    std::size_t enclosing = 0;
    [[nodiscard]] json::object& record() const { return (*list)[index].as_object(); }
};

// A list of records and the levels that enclose its members.
struct ListPlace {
    json::array& list;
    std::size_t enclosing;
};

// Takes the first match, so of two records with the same id in one list only the earlier is found.
// Entries that are not objects are passed over.
std::optional<Place> find_in(json::array& list, std::string_view id, std::size_t enclosing) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_object() && has_id(list[i], id)) return Place{&list, i, enclosing};
    }
    return std::nullopt;
}

// The members of a collection's or a folder's children lists.
std::size_t children_enclosing(std::size_t container_enclosing) {
    return container_enclosing + child_enclosing;
}

// 1 for the folders directly in a collection, 2 for theirs, …
int folder_level(std::size_t enclosing) {
    // Reverses the steps of children_enclosing: a folder directly in a collection is enclosed by
    // top_record_enclosing + child_enclosing, which gives 1, and one step further gives 2.
    return static_cast<int>((enclosing - top_record_enclosing) / child_enclosing);
}

// A view of the workspace that finds records by id wherever they sit. It holds only a reference,
// so changes made through it land in the caller's workspace at once, and the workspace must
// outlive it. Each search walks the lists afresh, so it sees what earlier operations did. The
// find_ methods return nothing for an unknown id, while collection and folder throw Rejected.
class Tree {
public:
    explicit Tree(StoredWorkspace& workspace) : workspace_(workspace) {}

    json::array& collections() { return list_of(workspace_.document, "collections"); }
    json::array& environments() { return list_of(workspace_.document, "environments"); }

    Place collection(const std::string& id) {
        auto place = find_in(collections(), id, top_record_enclosing);
        if (!place) throw Rejected("unknown collection " + id);
        return *place;
    }

    // Searches the collections in order and each one's folder tree in full before the next, so the
    // first match in that order wins.
    std::optional<Place> find_folder(std::string_view id) {
        for (auto& collection : collections()) {
            if (!collection.is_object()) continue;
            auto& folders = list_of(collection.as_object(), "folders");
            if (auto place = find_folder_in(folders, id, children_enclosing(top_record_enclosing))) return place;
        }
        return std::nullopt;
    }

    Place folder(const std::string& id) {
        auto place = find_folder(id);
        if (!place) throw Rejected("unknown folder " + id);
        return *place;
    }

    std::optional<Place> find_request(std::string_view id) {
        // Requests outside every collection come first, with their own enclosing depth; then each
        // collection's direct requests, then those in its folders.
        if (auto place = find_in(workspace_.detached_requests, id, detached_request_enclosing)) return place;
        const auto enclosing = children_enclosing(top_record_enclosing);
        for (auto& collection : collections()) {
            if (!collection.is_object()) continue;
            auto& object = collection.as_object();
            if (auto place = find_in(list_of(object, "requests"), id, enclosing)) return place;
            if (auto place = find_request_in_folders(list_of(object, "folders"), id, enclosing)) return place;
        }
        return std::nullopt;
    }

    // The request list of a folder, a collection, or (both null) of the requests outside
    // every collection.
    ListPlace request_list(const std::optional<std::string>& collection_id,
                           const std::optional<std::string>& folder_id) {
        // The folder decides when both ids are given, and the collection id is then not looked up
        // at all.
        if (folder_id || collection_id) {
            const auto owner = folder_id ? folder(*folder_id) : collection(*collection_id);
            return {list_of(owner.record(), "requests"), children_enclosing(owner.enclosing)};
        }
        return {workspace_.detached_requests, detached_request_enclosing};
    }

    json::object& document() { return workspace_.document; }

private:
    // Looks through a whole level before going down into any folder of it. enclosing belongs to
    // the members of this list and grows by one step for each level down.
    static std::optional<Place> find_folder_in(json::array& folders, std::string_view id, std::size_t enclosing) {
        if (auto place = find_in(folders, id, enclosing)) return place;
        for (auto& folder : folders) {
            if (!folder.is_object()) continue;
            auto& subfolders = list_of(folder.as_object(), "folders");
            if (auto place = find_folder_in(subfolders, id, children_enclosing(enclosing))) return place;
        }
        return std::nullopt;
    }

    static std::optional<Place> find_request_in_folders(json::array& folders, std::string_view id,
                                                        std::size_t enclosing) {
        for (auto& folder : folders) {
            if (!folder.is_object()) continue;
            auto& object = folder.as_object();
            // enclosing describes the folders themselves; their requests and subfolders lie one
            // step deeper, so both searches below use the larger depth.
            const auto inside = children_enclosing(enclosing);
            if (auto place = find_in(list_of(object, "requests"), id, inside)) return place;
            if (auto place = find_request_in_folders(list_of(object, "folders"), id, inside)) return place;
        }
        return std::nullopt;
    }

    StoredWorkspace& workspace_;
};

// Moves the record out before erasing its slot, so it keeps all its content, children included,
// for a caller that puts it elsewhere. Records after it move up by one, and callers that only
// delete drop the result.
json::value take(const Place& place) {
    auto value = std::move((*place.list)[place.index]);
    place.list->erase(place.list->begin() + static_cast<std::ptrdiff_t>(place.index));
    return value;
}

// Lists the named records first in the given order, then the others as they were.
void reorder(json::array& list, const std::vector<std::string>& ids) {
    // The keys are views into ids, which therefore has to stay unchanged while the ranks are in
    // use.
    std::unordered_map<std::string_view, std::size_t> rank;
    // emplace keeps the first entry for a key, so an id listed twice takes its earlier position.
    for (std::size_t i = 0; i < ids.size(); ++i) rank.emplace(ids[i], i);
    const auto rank_of = [&](const json::value& record) {
        const auto* id = record.is_object() ? record.as_object().if_contains("id") : nullptr;
        // Records that are not named, or have no usable id, share the rank ids.size(), which is
        // behind every named one.
        if (id == nullptr || !id->is_string()) return ids.size();
        const auto found = rank.find(std::string_view(id->as_string()));
        return found == rank.end() ? ids.size() : found->second;
    };
    // Stability keeps records of equal rank in their old order. With ids c, a and the list a, b, c
    // the ranks are 1, 2, 0, and the result is c, a, b.
    std::stable_sort(list.begin(), list.end(),
                     [&](const json::value& a, const json::value& b) { return rank_of(a) < rank_of(b); });
}

// The same ids are used at every level: ids of folders that sit elsewhere match nothing in a list
// and do no harm to its order.
void reorder_folder_tree(json::array& folders, const std::vector<std::string>& ids) {
    reorder(folders, ids);
    for (auto& folder : folders) {
        if (folder.is_object()) reorder_folder_tree(list_of(folder.as_object(), "folders"), ids);
    }
}

// A record as an operation describes it, under the id the operation names.
json::object described(const json::object& descriptor, const std::string& id) {
    json::object record = descriptor;
    // Set after the copy, so an id inside the descriptor cannot differ from the one the operation
    // names.
    record["id"] = id;
    return record;
}

// A container's own members as an operation describes them, without its children.
json::object own_members(const json::object& descriptor, const std::string& id) {
    auto record = described(descriptor, id);
    // Children sent along in a descriptor are dropped, so updating a container can neither replace
    // nor remove what it holds.
    record.erase("folders");
    record.erase("requests");
    return record;
}

// Replaces a container's own members and keeps its children, which stay as deep as they were.
void update_container(const Place& existing, const json::object& descriptor, const std::string& id,
                      const std::string& where) {
    auto record = own_members(descriptor, id);
    // Has to come before the children are moved out below: a rejection after that would leave the
    // stored container without them.
    check(nesting_problem(record, existing.enclosing, where));
    auto& stored = existing.record();
    record["folders"] = std::move(list_of(stored, "folders"));
    record["requests"] = std::move(list_of(stored, "requests"));
    // Replaces the members as a whole instead of merging them, so an own member that the
    // descriptor leaves out is gone. The container keeps its position in its list.
    stored = std::move(record);
}

// Unlike own_members, this keeps children that come with the descriptor and adds an empty list
// where there are none. The nesting check of a new container therefore has to cover the whole
// record.
json::object new_container(const json::object& descriptor, const std::string& id) {
    auto record = described(descriptor, id);
    list_of(record, "folders");
    list_of(record, "requests");
    return record;
}

// ---- the operations

using Apply = std::function<void(Tree&, const json::object&)>;

// The content, the target and the nesting are all checked before an existing request with this id
// is taken out, so a rejected create leaves that one where it was. The request goes to the end of
// the target list.
void create_request(Tree& tree, const json::object& op) {
    const auto id = text(op, "request_id");
    auto request = described(object_member(op, "request"), id);
    check(request_problem(request, "request"));
    auto target = tree.request_list(optional_text(op, "collection_id"), optional_text(op, "folder_id"));
    check(nesting_problem(request, target.enclosing, "request"));
    // A create sent again (a retried commit) updates the request in its new place.
    if (auto existing = tree.find_request(id)) take(*existing);
    target.list.emplace_back(std::move(request));
}

// Replaces the request whole and in place; members missing from the descriptor are not kept. The
// request is looked up before the nesting check because the depth allowed depends on where it
// sits.
void update_request(Tree& tree, const json::object& op) {
    const auto id = text(op, "request_id");
    auto request = described(object_member(op, "update_descriptor"), id);
    check(request_problem(request, "update_descriptor"));
    auto place = tree.find_request(id);
    if (!place) throw Rejected("unknown request " + id);
    check(nesting_problem(request, place->enclosing, "update_descriptor"));
    place->record() = std::move(request);
}

void delete_request(Tree& tree, const json::object& op) {
    const auto id = text(op, "request_id");
    auto place = tree.find_request(id);
    // An unknown id is an error, so a delete sent a second time reports failure.
    if (!place) throw Rejected("unknown request " + id);
    take(*place);
}

// Names a request list the way Tree::request_list reads it: folder first, then collection, and
// with both null the requests outside every collection.
struct Container {
    std::optional<std::string> collection_id;
    std::optional<std::string> folder_id;
};

Container container(const json::object& op, std::string_view name) {
    const auto& value = object_member(op, name);
    return {optional_text(value, "collection_id"), optional_text(value, "folder_id")};
}

void move_request(Tree& tree, const json::object& op) {
    const auto id = text(op, "request_id");
    // Only the form of "from" is checked. The request is found by its id wherever it is now, so a
    // move still works when an earlier operation has put it somewhere else.
    container(op, "from");
    const auto to = container(op, "to");
    const auto& order = member(op, "order");
    if (!order.is_int64() && !order.is_uint64()) throw Rejected("order must be an integer");
    auto target = tree.request_list(to.collection_id, to.folder_id);
    auto place = tree.find_request(id);
    if (!place) throw Rejected("unknown request " + id);
    // The target may lie deeper than the present place, so a request that fits where it is can
    // still be refused there. Checked before the take, so a refused request is not lost.
    check(nesting_problem(place->record(), target.enclosing, "request"));
    auto request = take(*place);
    // Negative orders count as 0. An unsigned value becomes INT64_MAX, which the next line cuts
    // down to the end of the list.
    const auto wanted = order.is_int64() ? std::max<std::int64_t>(order.as_int64(), 0) : INT64_MAX;
    // The size is read after the take, so the order counts positions without the moved request: in
    // A, B, C, moving A to order 2 leaves B, C with size 2 and gives B, C, A.
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(wanted), target.list.size());
    target.list.insert(target.list.begin() + static_cast<std::ptrdiff_t>(index), std::move(request));
}

// Only the one list that the ids select is sorted; a named request that is in another list is not
// brought over.
void reorder_requests(Tree& tree, const json::object& op) {
    const auto ids = id_list(op, "ordered_request_ids");
    reorder(tree.request_list(optional_text(op, "collection_id"), optional_text(op, "folder_id")).list, ids);
}

void create_collection(Tree& tree, const json::object& op) {
    const auto id = text(op, "collection_id");
    const auto& collection = object_member(op, "collection");
    check(collection_problem(described(collection, id), "collection"));
    // A create sent again acts as an update: the collection keeps its place and its stored
    // children, and children in the new descriptor are ignored.
    if (auto existing = find_in(tree.collections(), id, top_record_enclosing)) {
        update_container(*existing, collection, id, "collection");
        return;
    }
    auto record = new_container(collection, id);
    // Measured on the complete record, because folders and requests may arrive inside a new
    // collection.
    check(nesting_problem(record, top_record_enclosing, "collection"));
    tree.collections().emplace_back(std::move(record));
}

void update_collection(Tree& tree, const json::object& op) {
    const auto id = text(op, "collection_id");
    const auto& descriptor = object_member(op, "update_descriptor");
    check(collection_problem(described(descriptor, id), "update_descriptor"));
    update_container(tree.collection(id), descriptor, id, "update_descriptor");
}

// The collection goes with all its folders and requests, since they are stored inside its record.
void delete_collection(Tree& tree, const json::object& op) {
    const auto id = text(op, "collection_id");
    take(tree.collection(id));
}

void reorder_collections(Tree& tree, const json::object& op) {
    reorder(tree.collections(), id_list(op, "ordered_collection_ids"));
}

// Creates a folder at the end of its parent's list, or updates the one that already has this id.
// The content is checked first without a level, since the level is known only once the parent is
// found.
void create_folder(Tree& tree, const json::object& op) {
    const auto id = text(op, "folder_id");
    const auto collection_id = text(op, "collection_id");
    const auto parent_id = optional_text(op, "parent_folder_id");
    const auto& folder = object_member(op, "folder");
    auto record = new_container(folder, id);
    check(folder_problem(record, "folder"));
    // The collection has to exist even when a parent folder is named, or the operation is
    // rejected.
    const auto collection = tree.collection(collection_id);
    // An existing folder is updated where it is: a repeated create does not move it, and the
    // parent id is not looked up.
    if (auto existing = tree.find_folder(id)) {
        update_container(*existing, folder, id, "folder");
        return;
    }
    const auto parent = parent_id ? tree.folder(*parent_id) : collection;
    // One step below the parent: for a collection the new folder's level is 1, for a folder of
    // level 1 it is 2.
    const auto enclosing = children_enclosing(parent.enclosing);
    // Documents may nest folders only so deep; operations may not nest them deeper.
    check(folder_problem(record, "folder", folder_level(enclosing)));
    check(nesting_problem(record, enclosing, "folder"));
    list_of(parent.record(), "folders").emplace_back(std::move(record));
}

void update_folder(Tree& tree, const json::object& op) {
    const auto id = text(op, "folder_id");
    const auto& descriptor = object_member(op, "update_descriptor");
    check(folder_problem(described(descriptor, id), "update_descriptor"));
    // The folder is looked up in all collections, since the operation names none, and its
    // subfolders and requests stay with it.
    update_container(tree.folder(id), descriptor, id, "update_descriptor");
}

void delete_folder(Tree& tree, const json::object& op) {
    const auto id = text(op, "folder_id");
    auto place = tree.find_folder(id);
    if (!place) throw Rejected("unknown folder " + id);
    take(*place);
}

// A folder moves to the top of a collection, the shallowest place a folder can be, so the move
// never nests it deeper.
void move_folder(Tree& tree, const json::object& op) {
    const auto id = text(op, "folder_id");
    // Resolved before the folder is taken out, so an unknown collection rejects the move while the
    // folder is still in place.
    auto& target = list_of(tree.collection(text(op, "to_collection_id")).record(), "folders");
    auto place = tree.find_folder(id);
    if (!place) throw Rejected("unknown folder " + id);
    // Subfolders and requests travel inside the record. A folder already at the top of the target
    // collection ends up last in it.
    auto folder = take(*place);
    target.emplace_back(std::move(folder));
}

// Folders form one group per collection however they nest, so every level follows the order.
void reorder_folders(Tree& tree, const json::object& op) {
    const auto ids = id_list(op, "ordered_folder_ids");
    reorder_folder_tree(list_of(tree.collection(text(op, "collection_id")).record(), "folders"), ids);
}

void create_environment(Tree& tree, const json::object& op) {
    const auto id = text(op, "environment_id");
    auto environment = described(object_member(op, "environment"), id);
    check(environment_problem(environment, "environment"));
    check(nesting_problem(environment, top_record_enclosing, "environment"));
    // For an id already stored, the new record replaces the old one whole and keeps its position
    // in the list.
    if (auto existing = find_in(tree.environments(), id, top_record_enclosing)) {
        existing->record() = std::move(environment);
        return;
    }
    tree.environments().emplace_back(std::move(environment));
}

void update_environment(Tree& tree, const json::object& op) {
    const auto id = text(op, "environment_id");
    auto environment = described(object_member(op, "update_descriptor"), id);
    check(environment_problem(environment, "update_descriptor"));
    check(nesting_problem(environment, top_record_enclosing, "update_descriptor"));
    auto place = find_in(tree.environments(), id, top_record_enclosing);
    if (!place) throw Rejected("unknown environment " + id);
    place->record() = std::move(environment);
}

void delete_environment(Tree& tree, const json::object& op) {
    const auto id = text(op, "environment_id");
    auto place = find_in(tree.environments(), id, top_record_enclosing);
    if (!place) throw Rejected("unknown environment " + id);
    take(*place);
}

void set_active_environment(Tree& tree, const json::object& op) {
    // Uses member and not optional_text, because an absent id has to be rejected here while an
    // explicit null is stored as it is.
    const auto& id = member(op, "environment_id");
    if (!id.is_string() && !id.is_null()) throw Rejected("environment_id must be a text or null");
    tree.document()["active_environment_id"] = id;
}

// Maps the type text of an operation to its handler. The table is built on the first call and
// shared from then on; a type without an entry here is reported as unknown.
const std::map<std::string, Apply, std::less<>>& operations() {
    static const std::map<std::string, Apply, std::less<>> table{
        {"create_request", create_request},
        {"update_request", update_request},
        {"delete_request", delete_request},
        {"move_request", move_request},
        {"reorder_requests", reorder_requests},
        {"create_collection", create_collection},
        {"update_collection", update_collection},
        {"delete_collection", delete_collection},
        {"reorder_collections", reorder_collections},
        {"create_folder", create_folder},
        {"update_folder", update_folder},
        {"delete_folder", delete_folder},
        {"move_folder", move_folder},
        {"reorder_folders", reorder_folders},
        {"create_environment", create_environment},
        {"update_environment", update_environment},
        {"delete_environment", delete_environment},
        {"set_active_environment", set_active_environment},
    };
    return table;
}

// Runs one operation and fills in its id and type as soon as they are read, so that a failure
// further on still tells which operation it belongs to.
ChangeResult apply_one(Tree& tree, const json::value& change) {
    ChangeResult result;
    if (!change.is_object()) {
        result.msg = "an operation must be an object";
        return result;
    }
    const auto& op = change.as_object();
    // The id only labels the result: one that is absent or not a text is passed over without
    // failing the operation.
    if (const auto* id = op.if_contains("id"); id != nullptr && id->is_string()) result.id = id->as_string();
    const auto* type = op.if_contains("type");
    if (type == nullptr || !type->is_string()) {
        result.msg = "type must be a text";
        return result;
    }
    result.type = type->as_string();
    const auto found = operations().find(result.type);
    if (found == operations().end()) {
        result.msg = "unknown operation type " + result.type;
        return result;
    }
    // Success is set only once the handler has returned. Just Rejected is caught; any other
    // exception leaves apply_changes and ends the whole run.
    try {
        found->second(tree, op);
        result.success = true;
    } catch (const Rejected& rejected) {
        result.msg = rejected.what();
    }
    return result;
}

}  // namespace

// Results match the changes by index. The operations run in order on the same tree, so one may use
// a record that an earlier one created, and nothing is undone when a later one fails.
std::vector<ChangeResult> apply_changes(StoredWorkspace& workspace, const json::array& changes) {
    Tree tree(workspace);
    std::vector<ChangeResult> results;
    results.reserve(changes.size());
    for (const auto& change : changes) results.push_back(apply_one(tree, change));
    return results;
}

}  // namespace corvane::workspace
