#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "server/Endpoint.h"
#include "server/SavePolicy.h"

namespace runner::server {

// The server's counters in Prometheus text form: requests by endpoint and
// result (the reply's "err" code, or the HTTP status where no envelope was
// sent), a latency histogram per endpoint, and what became of saves.
// Lock-free (relaxed atomics: each counter is exact, a scrape is not a
// snapshot across counters). Owned by GameServer, shared by its threads.
class Metrics {
  public:
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
    // Result codes counted separately; any other falls into "other".
    static constexpr std::array<int, 15> kResults = {0,   1,   400, 403, 404, 405, 409, 411,
                                                     413, 415, 422, 429, 431, 500, 503};

    void CountRequest(Endpoint::Id endpoint, int result, std::chrono::nanoseconds latency);
    void CountSave(SaveOutcome outcome);

    std::uint64_t Saves(SaveOutcome outcome) const;

    std::string Render() const;

  private:
    static std::size_t ResultSlot(int result);

    using Counter = std::atomic<std::uint64_t>;
    std::array<std::array<Counter, kResults.size() + 1>, Endpoint::kCount> requests_{};
    std::array<std::array<Counter, kBuckets.size() + 1>, Endpoint::kCount> buckets_{};
    std::array<Counter, Endpoint::kCount> latencySumNs_{};
    std::array<Counter, 3> saves_{};
};

}  // namespace runner::server
