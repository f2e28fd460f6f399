#pragma once

#include <optional>
#include <string>

#include "store/connection.hpp"
#include "store/records.hpp"

namespace corvane::auth {

struct NewAccount {
    std::string login_name;
    std::string email;
    std::string nick_name;
    std::optional<std::string> password_hash;
};

// Creates the account with its personal workspace (owner in seat 0) and makes that the
// workspace it reads. Call inside a transaction. Throws UniqueViolation when the login name
// or e-mail is taken.
store::Account create_account(store::Connection& db, const NewAccount& fields, std::int64_t seats);

}  // namespace corvane::auth
