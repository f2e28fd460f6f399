#include "auth/rate_limiter.hpp"

#include "auth/secrets.hpp"

namespace corvane::auth {

namespace {

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool RateLimiter::allows(store::Connection& db, const std::string& key) const {
    const auto since = now_ms() - std::chrono::duration_cast<std::chrono::milliseconds>(window_).count();
    const auto counted = db.run("SELECT COUNT(*) FROM rate_events WHERE bucket = $1 AND key_digest = $2 AND at > $3",
                                {bucket_, digest(key), since});
    return counted.rows.front().integer(0) < static_cast<std::int64_t>(limit_);
}

void RateLimiter::record(store::Connection& db, const std::string& key) const {
    const auto now = now_ms();
    // Events that left the window count for nothing; dropping them here keeps the table small.
    db.run("DELETE FROM rate_events WHERE bucket = $1 AND at <= $2",
           {bucket_, now - std::chrono::duration_cast<std::chrono::milliseconds>(window_).count()});
    db.run("INSERT INTO rate_events (bucket, key_digest, at) VALUES ($1, $2, $3)", {bucket_, digest(key), now});
}

void RateLimiter::forget(store::Connection& db, const std::string& key) const {
    db.run("DELETE FROM rate_events WHERE bucket = $1 AND key_digest = $2", {bucket_, digest(key)});
}

}  // namespace corvane::auth
