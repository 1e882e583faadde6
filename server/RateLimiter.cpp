/*
 * Allow hashes the client to a shard and, under that shard's lock, prunes if due, refills the
 * client's bucket for the time passed and spends one token. Refilling happens on access, so no
 * timer thread is needed.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace runner::server {

// A negative rate becomes 0, which is off; a burst below 1 is raised, since such a bucket could
// never hold a whole token.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(std::max(0.0, perSecond)), burst_(std::max(1.0, burst)) {}

// With rate 2 and burst 5, a bucket holding 1 token gets 4 after 1.5 seconds, and 5 at most. A
// `now` earlier than `last`, possible when threads reach the lock out of order, changes nothing.
void RateLimiter::Refill(Bucket& bucket, Clock::time_point now) const {
    const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
    if (elapsed > 0) {
        bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
        bucket.last = now;
    }
}

bool RateLimiter::Allow(std::string_view client, Clock::time_point now) {
    if (!Enabled()) return true;
    Shard& shard = shards_[std::hash<std::string_view>{}(client) % kShards];
    std::lock_guard lock(shard.mutex);
    if (shard.buckets.size() > kPruneAbove && now - shard.lastPrune >= std::chrono::seconds(1)) {
        shard.lastPrune = now;
        for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
            Refill(it->second, now);
            it = it->second.tokens >= burst_ ? shard.buckets.erase(it) : std::next(it);
        }
    }
    auto [it, added] = shard.buckets.try_emplace(std::string(client));
    Bucket& bucket = it->second;
    if (added) {
        bucket.tokens = burst_;
        bucket.last = now;
    } else {
        Refill(bucket, now);
    }
    // A refused request costs nothing, and the fraction gathered so far is kept.
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

std::size_t RateLimiter::ClientCount() {
    std::size_t count = 0;
    for (Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        count += shard.buckets.size();
    }
    return count;
}

}  // namespace runner::server
