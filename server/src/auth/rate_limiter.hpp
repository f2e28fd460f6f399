#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "store/connection.hpp"

namespace corvane::auth {

// Counts events per key in a window that opens with the key's first event. The counts live in
// the database, so every server process sharing it counts the same attempts; keys (login
// names, client addresses, account ids) are kept as digests. Each limiter counts in a bucket
// of its own.
class RateLimiter {
public:
    RateLimiter(std::string bucket, std::size_t limit, std::chrono::seconds window)
        : bucket_(std::move(bucket)), limit_(limit), window_(window) {}

    // Counts one event and says whether it is within the limit. Counting and reading the count
    // are one statement, so of parallel callers no more than the limit are admitted.
    [[nodiscard]] bool admit(store::Connection& db, const std::string& key) const;
    // Whether the key has used up its limit, without counting anything.
    [[nodiscard]] bool exhausted(store::Connection& db, const std::string& key) const;
    // Takes one counted event back.
    void uncount(store::Connection& db, const std::string& key) const;
    void forget(store::Connection& db, const std::string& key) const;

private:
    std::string bucket_;
    std::size_t limit_;
    std::chrono::seconds window_;
};

}  // namespace corvane::auth
