// The broad phase against brute force: random boxes of all sizes (some too
// large for the grid), moved, refiled and removed, then queried.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/physics/BroadPhase.h"

using namespace engine;

namespace {

struct Lcg {
    uint32_t s = 12345;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    Aabb Box(float spread, float maxSize) {
        const glm::vec3 c(Range(-spread, spread), Range(-spread / 4, spread / 4), Range(-spread, spread));
        const glm::vec3 h(Range(0.05f, maxSize), Range(0.05f, maxSize), Range(0.05f, maxSize));
        return {c - h, c + h};
    }
};

TEST(BroadPhaseTest, QueriesMatchBruteForceThroughMovesAndRemovals) {
    BroadPhase grid(4.0f, 256);  // few buckets: many cells share one
    Lcg rng;
    const uint32_t n = 400;
    std::vector<Aabb> boxes(n);
    std::vector<bool> live(n, true);
    for (uint32_t i = 0; i < n; ++i) {
        boxes[i] = rng.Box(60, i % 40 == 0 ? 30.0f : 2.0f);  // some span far more than 64 cells
        grid.Set(i, boxes[i]);
    }
    std::vector<uint32_t> got;
    for (int round = 0; round < 200; ++round) {
        for (int m = 0; m < 10; ++m) {
            const uint32_t i = static_cast<uint32_t>(rng.Next() * n);
            if (rng.Next() < 0.2f) {
                grid.Remove(i);
                live[i] = false;
            } else {
                // Small nudges (same cells) and jumps alike.
                boxes[i] =
                    rng.Next() < 0.5f ? Aabb{boxes[i].min + 0.1f, boxes[i].max + 0.1f} : rng.Box(60, 3.0f);
                grid.Set(i, boxes[i]);
                live[i] = true;
            }
        }
        const Aabb q = rng.Box(60, round % 20 == 0 ? 80.0f : 5.0f);
        got.clear();
        grid.Query(q, got);
        std::sort(got.begin(), got.end());
        ASSERT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end()) << "reported twice";
        std::vector<uint32_t> want;
        for (uint32_t i = 0; i < n; ++i)
            if (live[i] && boxes[i].Overlaps(q)) want.push_back(i);
        ASSERT_EQ(got, want) << "round " << round;
    }
}

}  // namespace
