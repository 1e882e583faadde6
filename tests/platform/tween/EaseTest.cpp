// Easing curves: exact ends, the In/Out/InOut relations between the families,
// overshoot only where a curve is meant to overshoot, and anchor values that
// tell the families apart.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/tween/Ease.h"

using namespace engine;

namespace {

// One family's three curves, which the tests below tie to each other. overshoots picks the range
// the curves are held to and switches off the half-time comparison.
struct Family {
    Ease in, out, inOut;
    bool overshoots;
};

// Linear belongs to no family and is checked only by the end and anchor tests.
const std::vector<Family> kFamilies = {
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, false},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, false},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, false},
    {Ease::InSine, Ease::OutSine, Ease::InOutSine, false},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, false},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, true},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, false},
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // The loop walks the enum by number, so it reaches every curve only while the values run
    // without gaps and InOutBounce stays last.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f);
        // Exact equality matters for curves whose formula misses the end: 1 - 2^(-10t) gives
        // 0.99902 at t = 1, so such a curve needs its end handled apart.
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f);
        // Progress outside [0, 1] is held at the ends.
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(static_cast<Ease>(e), 1.5f), 1.0f);
    }
}

TEST(EaseTest, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(static_cast<int>(f.in));
        for (int i = 1; i < 20; ++i) {
            const float t = i / 20.0f;
            // With InQuad and t = 0.25 the mirror gives 1 - 0.75 * 0.75 = 0.4375. The symmetry in
            // the next check also forces each InOut curve through 0.5 at halfway.
            EXPECT_NEAR(EaseValue(f.out, t), 1.0f - EaseValue(f.in, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(EaseValue(f.inOut, 1.0f - t), 1.0f - EaseValue(f.inOut, t), 1e-5f) << t;
            // The first half of InOut is the In curve squeezed into half the time
            // (InOutBack overshoots further than InBack, by design).
            if (t < 0.5f && !f.overshoots) {
                EXPECT_NEAR(EaseValue(f.inOut, t), 0.5f * EaseValue(f.in, 2.0f * t), 1e-5f) << t;
            }
        }
    }
}

TEST(EaseTest, OnlyBackCurvesLeaveTheUnitRange) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(static_cast<int>(f.in));
        // The range is gathered over all three curves of a family, so for Back it is enough that
        // one dips below 0 and one rises past 1.
        float lo = 0.0f, hi = 1.0f;
        for (int i = 1; i < 200; ++i) {
            const float t = i / 200.0f;
            for (Ease e : {f.in, f.out, f.inOut}) {
                lo = std::min(lo, EaseValue(e, t));
                hi = std::max(hi, EaseValue(e, t));
            }
        }
        if (f.overshoots) {
            EXPECT_LT(lo, -0.05f);
            EXPECT_GT(hi, 1.05f);
        } else {
            EXPECT_GE(lo, 0.0f);
            EXPECT_LE(hi, 1.0f + 1e-6f);
        }
    }
}

TEST(EaseTest, AnchorValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The relations above would still hold if two families were swapped, so these points pin them
    // down: at 0.5 the second, third and fourth powers give 0.25, 0.125 and 0.0625. OutBack at 0.5
    // works out as 1 - 0.3377 + 0.4254, about 1.088.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::cos(3.14159265f / 4.0f))},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::OutBack, 0.5f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},   // the first landing
        {Ease::OutBounce, 2.0f / 2.75f, 1.0f},   // the second
        {Ease::OutBounce, 1.5f / 2.75f, 0.75f},  // top of the first bounce
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
}

}  // namespace
