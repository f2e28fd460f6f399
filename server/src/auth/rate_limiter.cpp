/*
 * Keeps event counts in the rate_counters table, one row per bucket and key digest, and decides
 * from the hit count whether a key is within its limit. Admission raises and reads the count in a
 * single upsert; the other calls read, lower or delete that same row. A window starts at the first
 * counted event, and later hits do not move its start.
 */
#include "auth/rate_limiter.hpp"

#include "auth/secrets.hpp"

namespace corvane::auth {

namespace {

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool RateLimiter::admit(store::Connection& db, const std::string& key) const {
    const auto now = now_ms();
    const auto closed_before = now - std::chrono::duration_cast<std::chrono::milliseconds>(window_).count();
    // Counters whose window has closed count for nothing; dropping them keeps the table small.
    db.run("DELETE FROM rate_counters WHERE bucket = $1 AND window_start <= $2", {bucket_, closed_before});
    const auto counted = db.run(
        "INSERT INTO rate_counters (bucket, key_digest, window_start, hits) VALUES ($1, $2, $3, 1) "
        "ON CONFLICT (bucket, key_digest) DO UPDATE SET "
        "hits = CASE WHEN rate_counters.window_start <= $4 THEN 1 ELSE rate_counters.hits + 1 END, "
        "window_start = CASE WHEN rate_counters.window_start <= $4 THEN $3 ELSE rate_counters.window_start END "
        "RETURNING hits",
        {bucket_, digest(key), now, closed_before});
    // With a limit of 10 the tenth event returns 10 and is admitted; the eleventh returns 11 and
    // is refused, though it stays counted.
    return counted.rows.front().integer(0) <= static_cast<std::int64_t>(limit_);
}

bool RateLimiter::exhausted(store::Connection& db, const std::string& key) const {
    const auto closed_before = now_ms() - std::chrono::duration_cast<std::chrono::milliseconds>(window_).count();
    const auto counted =
        db.run("SELECT hits FROM rate_counters WHERE bucket = $1 AND key_digest = $2 AND window_start > $3",
               {bucket_, digest(key), closed_before});
    // Asks whether one more event would be too many, hence >= where admit has <=: 10 hits of 10
    // are already exhausted.
    return !counted.rows.empty() && counted.rows.front().integer(0) >= static_cast<std::int64_t>(limit_);
}

void RateLimiter::uncount(store::Connection& db, const std::string& key) const {
    db.run("UPDATE rate_counters SET hits = hits - 1 WHERE bucket = $1 AND key_digest = $2 AND hits > 0",
           {bucket_, digest(key)});
}

void RateLimiter::forget(store::Connection& db, const std::string& key) const {
    db.run("DELETE FROM rate_counters WHERE bucket = $1 AND key_digest = $2", {bucket_, digest(key)});
}

}  // namespace corvane::auth
