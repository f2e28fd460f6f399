#pragma once

#include <chrono>
#include <string>

#include "store/connection.hpp"
#include "store/database.hpp"
#include "store/records.hpp"

namespace corvane::workspace {

// Invitations into the empty seats of a workspace. An invitation id is a bearer secret: the
// database keeps only its digest. Blocking: call from the blocking pool; refusals are thrown
// as Refusal.
class Invitations {
public:
    Invitations(store::Database& database, std::chrono::seconds lifetime);

    // Only the owner, for a workspace they own and read, and an empty seat.
    std::string invite(const store::Account& caller, const std::string& workspace_id, std::int64_t idx);
    // Seats the caller and makes the workspace the one they read. A caller who already has a seat
    // there (the owner, or the member joining again) is only switched to it; the invitation stays
    // unused.
    void join(const store::Account& caller, const std::string& invite_id);

private:
    void join(store::Connection& db, const store::Account& caller, const std::string& invite_id);

    store::Database& database_;
    std::chrono::seconds lifetime_;
};

}  // namespace corvane::workspace
