#include "auth/rate_limiter.hpp"

namespace corvane::auth {

namespace {
// Past this many keys, keys with no event in the window are dropped, so memory stays bounded.
constexpr std::size_t sweep_above = 10000;
}  // namespace

void RateLimiter::prune(std::deque<Clock::time_point>& events, Clock::time_point now) const {
    while (!events.empty() && now - events.front() >= window_) events.pop_front();
}

bool RateLimiter::allows(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = events_.find(key);
    if (found == events_.end()) return true;
    prune(found->second, Clock::now());
    return found->second.size() < limit_;
}

void RateLimiter::record(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    if (events_.size() > sweep_above) {
        for (auto entry = events_.begin(); entry != events_.end();) {
            prune(entry->second, now);
            entry = entry->second.empty() ? events_.erase(entry) : std::next(entry);
        }
    }
    auto& events = events_[key];
    prune(events, now);
    events.push_back(now);
}

void RateLimiter::forget(const std::string& key) {
    std::lock_guard lock(mutex_);
    events_.erase(key);
}

}  // namespace corvane::auth
