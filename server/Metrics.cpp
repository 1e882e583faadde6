/*
 * Counts requests, latencies and save outcomes in fixed arrays of atomic counters and prints them
 * as Prometheus text. The Count methods turn an event into an array slot and add to it; Render
 * walks the same arrays and turns slots back into labels, so both sides have to agree on the slot
 * order. Threads may count while Render reads, and the figures of one scrape can then be a few
 * events apart.
 */
#include "server/Metrics.h"

#include <fmt/format.h>

#include <algorithm>

namespace runner::server {
namespace {

// Indexed by SaveSlot: a stale save is shown as "ignored", one too far ahead as "refused".
// Reordering one without the other would mislabel the counts.
constexpr std::array<const char*, 3> kSaveOutcomes = {"applied", "ignored", "refused"};

std::size_t SaveSlot(SaveOutcome outcome) {
    switch (outcome) {
        case SaveOutcome::Applied:
            return 0;
        case SaveOutcome::Stale:
            return 1;
        case SaveOutcome::TooFarAhead:
            return 2;
    }
    return 2;
}

}  // namespace

std::size_t Metrics::ResultSlot(int result) {
    const auto it = std::find(kResults.begin(), kResults.end(), result);
    return static_cast<std::size_t>(it - kResults.begin());  // kResults.size() for "other"
}

void Metrics::CountRequest(Endpoint::Id endpoint, int result, std::chrono::nanoseconds latency) {
    requests_[endpoint][ResultSlot(result)].fetch_add(1, std::memory_order_relaxed);
    const double seconds = std::chrono::duration<double>(latency).count();
    // lower_bound takes the first bound not below the time, which matches the inclusive `le`
    // label: 3 ms lands in slot 3 (0.005), and anything over 2.5 s in slot 12, past the last
    // bound.
    const auto bucket = static_cast<std::size_t>(std::lower_bound(kBuckets.begin(), kBuckets.end(), seconds) -
                                                 kBuckets.begin());
    buckets_[endpoint][bucket].fetch_add(1, std::memory_order_relaxed);
    // A negative latency counts as zero; cast to unsigned it would add an enormous number.
    latencySumNs_[endpoint].fetch_add(static_cast<std::uint64_t>(std::max<std::int64_t>(0, latency.count())),
                                      std::memory_order_relaxed);
}

void Metrics::CountSave(SaveOutcome outcome) {
    saves_[SaveSlot(outcome)].fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Metrics::Saves(SaveOutcome outcome) const {
    return saves_[SaveSlot(outcome)].load(std::memory_order_relaxed);
}

std::string Metrics::Render() const {
    std::string out;
    out += "# HELP runner_requests_total Requests answered, by endpoint and result code.\n";
    out += "# TYPE runner_requests_total counter\n";
    for (std::size_t e = 0; e < Endpoint::kCount; ++e) {
        const auto name = Endpoint::Of(static_cast<Endpoint::Id>(e)).name;
        for (std::size_t r = 0; r <= kResults.size(); ++r) {
            const std::uint64_t n = requests_[e][r].load(std::memory_order_relaxed);
            if (n == 0) continue;
            const std::string result = r < kResults.size() ? std::to_string(kResults[r]) : "other";
            out +=
                fmt::format("runner_requests_total{{endpoint=\"{}\",result=\"{}\"}} {}\n", name, result, n);
        }
    }

    out += "# HELP runner_request_duration_seconds Time from reading a request's headers to its reply.\n";
    out += "# TYPE runner_request_duration_seconds histogram\n";
    for (std::size_t e = 0; e < Endpoint::kCount; ++e) {
        const auto name = Endpoint::Of(static_cast<Endpoint::Id>(e)).name;
        std::uint64_t cumulative = 0;
        // This first sum only tells whether the endpoint has had requests; one without is left out
        // of the histogram.
        for (std::size_t b = 0; b <= kBuckets.size(); ++b)
            cumulative += buckets_[e][b].load(std::memory_order_relaxed);
        if (cumulative == 0) continue;
        cumulative = 0;
        for (std::size_t b = 0; b < kBuckets.size(); ++b) {
            // Slots hold separate counts but Prometheus buckets are cumulative: counts of 2 and 1
            // in the first two slots print as 2 and 3.
            cumulative += buckets_[e][b].load(std::memory_order_relaxed);
            out += fmt::format("runner_request_duration_seconds_bucket{{endpoint=\"{}\",le=\"{}\"}} {}\n",
                               name, kBuckets[b], cumulative);
        }
        cumulative += buckets_[e][kBuckets.size()].load(std::memory_order_relaxed);
        out += fmt::format("runner_request_duration_seconds_bucket{{endpoint=\"{}\",le=\"+Inf\"}} {}\n", name,
                           cumulative);
        out += fmt::format("runner_request_duration_seconds_sum{{endpoint=\"{}\"}} {}\n", name,
                           static_cast<double>(latencySumNs_[e].load(std::memory_order_relaxed)) / 1e9);
        // Reuses the +Inf total rather than reading the counters again, so the two lines agree
        // even while requests are being counted.
        out += fmt::format("runner_request_duration_seconds_count{{endpoint=\"{}\"}} {}\n", name, cumulative);
    }

    out += "# HELP runner_saves_total Player record saves by outcome: applied, ignored (stale), refused.\n";
    out += "# TYPE runner_saves_total counter\n";
    for (std::size_t s = 0; s < saves_.size(); ++s) {
        out += fmt::format("runner_saves_total{{outcome=\"{}\"}} {}\n", kSaveOutcomes[s],
                           saves_[s].load(std::memory_order_relaxed));
    }
    return out;
}

}  // namespace runner::server
