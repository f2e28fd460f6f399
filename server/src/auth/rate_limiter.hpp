#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "store/connection.hpp"

namespace corvane::auth {

// Counts events per key in a sliding window. The events live in the database, so every server
// process sharing it counts the same attempts; keys (login names, client addresses) are kept
// as digests. Each limiter counts in a bucket of its own.
class RateLimiter {
public:
    RateLimiter(std::string bucket, std::size_t limit, std::chrono::seconds window)
        : bucket_(std::move(bucket)), limit_(limit), window_(window) {}

    // Whether the key has had fewer than `limit` events in the window.
    [[nodiscard]] bool allows(store::Connection& db, const std::string& key) const;
    void record(store::Connection& db, const std::string& key) const;
    void forget(store::Connection& db, const std::string& key) const;

private:
    std::string bucket_;
    std::size_t limit_;
    std::chrono::seconds window_;
};

}  // namespace corvane::auth
