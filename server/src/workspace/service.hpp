#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <functional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/records.hpp"
#include "workspace/change_ops.hpp"

namespace corvane::workspace {

// Reads and writes the workspace document of the caller's current workspace. Writes to one
// workspace are serialised by its version: each write applies to the version it read and is
// retried on the newer one when another write came first, so no answered write is lost.
// Blocking: call from the blocking pool. Throws Refusal (403) when the caller has no seat.
class Documents {
public:
    explicit Documents(store::Database& database) : database_(database) {}

    // The document as /get_user_set answers it, as JSON text.
    std::string read(const store::Account& caller);
    void save(const store::Account& caller, boost::json::object document);
    std::vector<ChangeResult> commit(const store::Account& caller, const boost::json::array& changes);
    // Changes the stored workspace in place (imports add to it), under the same versioning. A
    // text the server could not read back is refused (400) and not stored.
    void update(const store::Account& caller, const std::function<void(StoredWorkspace&)>& change);

private:
    store::Database& database_;
};

// The UserProfile of an account, as the document's `user` member.
boost::json::object user_profile(const store::Account& account, bool owner);

}  // namespace corvane::workspace
