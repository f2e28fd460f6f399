// libFuzzer target: any list of change operations applied to a workspace either applies or is
// rejected per operation; nothing crashes, and the result still stores and reads back with the
// store's own reader (the parse-store-reparse round trip).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/json.hpp"
#include "workspace/change_ops.hpp"
#include "workspace/document.hpp"

namespace {

constexpr std::string_view starting_workspace = R"({"document": {"collections": [
  {"id": "c1", "name": "C", "auth": null, "variables": [], "folders": [
    {"id": "f1", "name": "F", "auth": null, "folders": [
      {"id": "f2", "name": "G", "auth": null, "folders": [], "requests": []}], "requests": [
      {"id": "r1", "name": "R", "method": "GET", "url": "", "auth": null, "headers": [], "query_params": [],
       "body": {"type": "none"}, "pre_script": "", "post_script": "", "timeout": null}]}],
   "requests": []}], "environments": [{"id": "e1", "name": "E", "variables": []}]}, "detached_requests": []})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    boost::json::error_code error;
    const auto changes = corvane::util::parse_json({reinterpret_cast<const char*>(data), size}, error);
    if (error || !changes.is_array()) return 0;
    auto workspace = corvane::workspace::parse_stored(starting_workspace);
    const auto results = corvane::workspace::apply_changes(workspace, changes.get_array());
    if (results.size() != changes.get_array().size()) __builtin_trap();
    // storable_text throws when the server could not read the text back, which ends the run.
    const auto document = corvane::workspace::storable_text(workspace.document);
    const auto detached = corvane::workspace::storable_text(workspace.detached_requests);
    if (corvane::workspace::parse_stored(document, detached).repaired) __builtin_trap();
    return 0;
}
