#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::store {

struct Account {
    std::string id;
    std::string login_name;
    std::string email;
    std::string nick_name;
    std::optional<std::string> password_hash;  // none for accounts that sign in only through Google
    std::string current_workspace_id;          // the workspace whose document the account reads
};

enum class TokenKind { access, login_cookie };

struct SignupChallenge {
    std::string id;
    std::string name;
    std::string email;
    std::string password_hash;
    std::string code_hash;
    std::int64_t expires_at = 0;       // seconds since 1970
    std::int64_t failed_attempts = 0;  // code attempts so far, each counted before it is compared
    bool consumed = false;
};

struct Workspace {
    std::string id;
    std::string owner_id;
    std::string name;
    std::int64_t seats = 0;
};

struct Seat {
    std::int64_t idx = 0;
    std::optional<std::string> account_id;
    std::string nick_name;
    std::string email;
};

struct StoredDocument {
    // Checked: the workspace document alone, with its defaults filled, and the requests outside
    // every collection in their own text. Otherwise as older servers stored it: both in the one
    // text {"document": …, "detached_requests": …}, which may need repair on reading.
    std::string document;
    std::string detached_requests;
    bool checked = false;
    std::int64_t version = 0;
};

}  // namespace corvane::store
