#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace corvane::auth {

// Counts events per key in a sliding window, in this process's memory.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(std::size_t limit, Clock::duration window) : limit_(limit), window_(window) {}

    // Whether the key has had fewer than `limit` events in the window.
    bool allows(const std::string& key);
    void record(const std::string& key);
    void forget(const std::string& key);

private:
    void prune(std::deque<Clock::time_point>& events, Clock::time_point now) const;

    std::size_t limit_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> events_;
};

}  // namespace corvane::auth
