#pragma once

#include <boost/asio/awaitable.hpp>
#include <optional>
#include <string>

#include "auth/passwords.hpp"
#include "exec/bounded_pool.hpp"

namespace corvane::auth {

// Argon2id work on threads of its own (about one per core) with a bounded queue. It never
// runs on the blocking pool, so sign-ins, however many, do not delay other users' database
// calls; when every thread and queue place is taken a caller is refused at once with 503
// rather than queued without end.
class PasswordQueue {
public:
    // queue_places: pieces of work that may wait for a thread.
    PasswordQueue(const PasswordHasher& hasher, unsigned threads, std::size_t queue_places);

    struct Verdict {
        bool matches = false;
        std::optional<std::string> rehashed;  // the password hashed again with the current costs
    };

    // Whether the password matches the hash; a match with a hash of other costs is rehashed.
    boost::asio::awaitable<Verdict> check(std::string hash, std::string password);
    boost::asio::awaitable<std::string> hash(std::string password);

    // The hash of a random password, made at start with the current costs: what a sign-in
    // checks when the login has no password, so that an unknown login costs (and takes) as
    // long as a wrong password.
    [[nodiscard]] const std::string& stand_in_hash() const { return stand_in_hash_; }

    void join() { pool_.join(); }

private:
    template <class Work>
    boost::asio::awaitable<std::invoke_result_t<Work>> run(Work work);

    const PasswordHasher& hasher_;
    std::string stand_in_hash_;
    exec::BoundedPool pool_;
};

}  // namespace corvane::auth
