#pragma once

#include <boost/json/array.hpp>
#include <string>
#include <vector>

#include "workspace/document.hpp"

namespace corvane::workspace {

// The outcome of one change operation, in the order the operations came.
struct ChangeResult {
    bool success = false;
    std::string type;
    std::string id;
    std::string msg;  // why it failed; empty on success
};

// Applies the operations in order. One that cannot apply (unknown kind or record, a payload
// member missing or of the wrong type) changes nothing and fails alone; the rest go on.
std::vector<ChangeResult> apply_changes(StoredWorkspace& workspace, const boost::json::array& changes);

}  // namespace corvane::workspace
