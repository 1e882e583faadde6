// The red mark's pulse: its curve loops over its keys' span and reads linearly
// between keys.
#include <gtest/gtest.h>

#include "economy/RedPoint.h"

namespace {

TEST(RedPointCurve, TheCurveLoopsOverItsSpanAndReadsLinearlyBetweenKeys) {
    RedPoint mark;
    mark.curve = {{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 1.0f}};
    const std::pair<double, float> cases[] = {{0.0, 1.0f}, {0.25, 1.5f}, {0.5, 2.0f}, {0.75, 1.5f},
                                              {1.25, 1.5f}, {-0.25, 1.5f}, {10.5, 2.0f}};
    for (auto [t, v] : cases)
        EXPECT_NEAR(mark.Evaluate(t), v, 1e-4) << t;
    mark.curve = {{0.0f, 3.0f}};
    EXPECT_FLOAT_EQ(mark.Evaluate(7.0), 3.0f);
}

}  // namespace
