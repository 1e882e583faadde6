/*
 * Orders racers by time and derives places, prize gold and the clock text from frame counts.
 */
#include "race/sim/RaceRanking.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

std::vector<int32_t> RaceRanking::Rank(const std::vector<int32_t>& times) {
    std::vector<int32_t> order(times.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps equal times in list order: {300, 250, 300} gives {1, 0, 2}.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return times[static_cast<size_t>(a)] < times[static_cast<size_t>(b)]; });
    return order;
}

int32_t RaceRanking::PlaceOf(const std::vector<int32_t>& times, int32_t index) {
    const auto order = Rank(times);
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == index) return static_cast<int32_t>(i) + 1;
    }
    // An index outside the list has place 0, for which GoldForPlace pays nothing.
    return 0;
}

int32_t RaceRanking::GoldForPlace(int32_t place) {
    switch (place) {
        case 1: return 400;
        case 2: return 200;
        case 3: return 100;
        default: return 0;
    }
}

void RaceRanking::FormatTime(int32_t frames, char (&out)[16]) {
    // Whole milliseconds: a float product would show 1 ms low for about a
    // quarter of the frame counts.
    const int64_t ms = static_cast<int64_t>(std::max(frames, 0)) * 10;
    // Minutes wrap after 59, which keeps the text at nine characters: 6543 frames are 65430 ms,
    // shown as 01:05.430. Negative counts show as zero.
    const int64_t minutes = (ms / 60000) % 60;
    const int64_t seconds = (ms / 1000) % 60;
    std::snprintf(out, sizeof out, "%02lld:%02lld.%03lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds), static_cast<long long>(ms % 1000));
}
