#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace runner::server {

// Per-client token buckets: each client address may make `perSecond`
// requests a second on average and `burst` at once. A rate of 0 turns the
// limiter off. Buckets live in a few independently locked shards, and a shard
// that has grown large forgets its clients whose buckets are full again (they
// have been quiet long enough to be indistinguishable from new ones), so
// memory stays bounded by the clients seen lately. A prune walks the whole
// shard, so it runs at most once a second per shard. Owned by GameServer.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst);

    bool Enabled() const { return perSecond_ > 0; }
    // Takes one token from `client`'s bucket; false when it is empty.
    bool Allow(std::string_view client, Clock::time_point now);
    // How many clients have a bucket now (for metrics and tests).
    std::size_t ClientCount();

  private:
    static constexpr std::size_t kShards = 16;
    static constexpr std::size_t kPruneAbove = 4096;  // clients per shard

    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        Clock::time_point lastPrune;
    };

    void Refill(Bucket& bucket, Clock::time_point now) const;

    const double perSecond_;
    const double burst_;
    std::array<Shard, kShards> shards_;
};

}  // namespace runner::server
