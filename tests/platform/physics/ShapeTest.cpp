// The geometry under the physics world, checked against brute force on random
// shapes: core distances, overlap of boxes by separating axes (including the
// edge-on-edge case), contact under translation and thin shapes met in passing.
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/WorldShape.h"

using namespace engine;

namespace {

// A small deterministic generator, so that every run checks the same shapes.
struct Rng {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    float Next() {  // [0, 1)
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<float>(s >> 40) / static_cast<float>(1ull << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    glm::vec3 Vec(float r) { return {Range(-r, r), Range(-r, r), Range(-r, r)}; }
    glm::quat Rot() {
        return glm::normalize(glm::quat(Range(-1, 1), Range(-1, 1), Range(-1, 1), Range(-1, 1)) +
                              glm::quat(1e-3f, 0, 0, 0));
    }
    WorldShape Shape(int kind) {
        switch (kind) {
            case 0:
                return WorldShape::Box(Vec(2), Rot(),
                                       {Range(0.05f, 1.5f), Range(0.05f, 1.5f), Range(0.05f, 1.5f)});
            case 1:
                return WorldShape::Sphere(Vec(2), Range(0.05f, 1));
            default: {
                const glm::vec3 c = Vec(2), h = Vec(1);
                return WorldShape::Capsule(c - h, c + h, Range(0.05f, 0.8f));
            }
        }
    }
};

// Distance from a point to a shape's core, computed the plain way.
float PointToCore(const WorldShape& s, const glm::vec3& p) {
    if (s.IsBox()) {
        const glm::vec3 local = glm::transpose(s.Axes()) * (p - s.Center());
        return glm::length(local - glm::clamp(local, -s.HalfExtents(), s.HalfExtents()));
    }
    const glm::vec3 ab = s.SegmentB() - s.SegmentA();
    const float len2 = glm::dot(ab, ab);
    const float u = len2 > 0 ? glm::clamp(glm::dot(p - s.SegmentA(), ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (s.SegmentA() + ab * u));
}

// The gap between a capsule's surface and another shape's, sampled along its segment.
float SampledGap(const WorldShape& capsule, const WorldShape& other, int samples = 4000) {
    float best = INFINITY;
    for (int i = 0; i <= samples; ++i) {
        const float u = static_cast<float>(i) / samples;
        const glm::vec3 p = glm::mix(capsule.SegmentA(), capsule.SegmentB(), u);
        best = std::min(best, PointToCore(other, p));
    }
    return best - capsule.Radius() - other.Radius();
}

TEST(ShapeTest, CoreDistanceMatchesBruteForce) {
    Rng rng;
    for (int i = 0; i < 400; ++i) {
        const WorldShape a = rng.Shape(1 + i % 2);  // sphere or capsule
        const WorldShape b = rng.Shape(i % 3);
        Separation sep;
        ASSERT_TRUE(a.CoreDistance(b, sep));
        const float sampled = SampledGap(a, b) + a.Radius() + b.Radius();
        const float step = glm::length(a.SegmentB() - a.SegmentA()) / 4000;
        // Distance is 1-Lipschitz: sampling overestimates by at most half a step.
        EXPECT_LE(sep.distance, sampled + 1e-5f) << i;
        EXPECT_GE(sep.distance, sampled - step - 1e-5f) << i;
        // The points it reports are where it says, and as far apart as it says.
        EXPECT_NEAR(PointToCore(a, sep.pointSelf), 0.0f, 1e-4f) << i;
        EXPECT_NEAR(PointToCore(b, sep.pointOther), 0.0f, 1e-4f) << i;
        EXPECT_NEAR(glm::length(sep.pointSelf - sep.pointOther), sep.distance, 1e-4f) << i;
        if (sep.distance > 1e-4f) {
            EXPECT_NEAR(glm::length(sep.pointOther + sep.normal * sep.distance - sep.pointSelf), 0.0f, 1e-4f)
                << i;
        }
    }
}

TEST(ShapeTest, BoxesOverlapOnlyWhenNoAxisSeparatesThem) {
    const glm::quat none(1, 0, 0, 0);
    const glm::quat edgeOn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    struct Case {
        const char* name;
        glm::vec3 at;
        glm::quat turn;
        bool overlap;
    };
    const Case cases[] = {
        {"apart on x", {2.1f, 0, 0}, none, false},
        {"touching faces", {2.0f, 0, 0}, none, true},
        {"nested", {0.1f, 0.1f, 0}, none, true},
        {"corner gap on a diagonal",
         {1.9f, 1.9f, 1.9f},
         glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)),
         false},
        // Two unit cubes turned edge-on: every face axis overlaps, only the
        // cross product of two edges separates them.
        {"edge against edge, apart", {1.75f, 2.4f, 0}, edgeOn, false},
        {"edge against edge, meeting", {1.75f, 2.3f, 0}, edgeOn, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const WorldShape a = WorldShape::Box({0, 0, 0}, none, {1, 1, 1});
        const WorldShape b = WorldShape::Box(k.at, k.turn, {1, 1, 1});
        EXPECT_EQ(a.Overlaps(b), k.overlap);
        EXPECT_EQ(b.Overlaps(a), k.overlap);
    }
}

TEST(ShapeTest, BoxOverlapAgreesWithSampledPoints) {
    // A point of b's surface lattice inside a means overlap; overlap with every
    // lattice point outside by a margin would be a false claim.
    Rng rng;
    int agreed = 0;
    for (int i = 0; i < 300; ++i) {
        const WorldShape a = rng.Shape(0), b = rng.Shape(0);
        bool sampledInside = false;
        const int n = 12;
        for (int x = 0; x <= n && !sampledInside; ++x)
            for (int y = 0; y <= n && !sampledInside; ++y)
                for (int z = 0; z <= n && !sampledInside; ++z) {
                    const glm::vec3 f(2.0f * x / n - 1, 2.0f * y / n - 1, 2.0f * z / n - 1);
                    const glm::vec3 p = b.Center() + b.Axes() * (f * b.HalfExtents());
                    sampledInside = PointToCore(a, p) == 0.0f;
                }
        if (sampledInside) {
            EXPECT_TRUE(a.Overlaps(b)) << i;
            ++agreed;
        }
    }
    EXPECT_GT(agreed, 30);  // the sample set does exercise overlapping pairs
}

TEST(ShapeTest, FirstContactStopsAtTheSurfaceAndNeverEarlierThanNeeded) {
    Rng rng;
    int contacts = 0;
    for (int i = 0; i < 300; ++i) {
        const WorldShape other = rng.Shape(i % 3);
        const glm::vec3 c = rng.Vec(1) + glm::vec3(0, 0, -6);
        const WorldShape mover =
            WorldShape::Capsule(c - glm::vec3(0, 0.4f, 0), c + glm::vec3(0, 0.4f, 0), 0.4f);
        if (SampledGap(mover, other) <= 0.0f) continue;  // starts touching: not this test
        const glm::vec3 motion = rng.Vec(2) + glm::vec3(0, 0, 10);
        float t;
        glm::vec3 n;
        const bool hit = mover.FirstContact(other, motion, t, n);
        // Sample the path for the first clear overlap (sampling errs by far less than 0.01).
        float firstOverlap = -1;
        for (int k = 0; k <= 250 && firstOverlap < 0; ++k)
            if (SampledGap(mover.Translated(motion * (k / 250.0f)), other, 50) <= -0.01f)
                firstOverlap = k / 250.0f;
        if (!hit) {
            EXPECT_LT(firstOverlap, 0.0f) << i;
            continue;
        }
        ++contacts;
        const float gap = SampledGap(mover.Translated(motion * t), other, 2000);
        EXPECT_GE(gap, -1e-4f) << i;  // never inside
        EXPECT_LE(gap, 2e-3f) << i;   // stopped at the surface
        if (firstOverlap >= 0) {
            EXPECT_LE(t, firstOverlap) << i;
        }
        EXPECT_LT(glm::dot(n, motion), 0.0f) << i;  // the normal faces the mover
    }
    EXPECT_GT(contacts, 100);
}

TEST(ShapeTest, ContactNeedsMotionIntoTheSurface) {
    const WorldShape floor = WorldShape::Box({0, -0.5f, 0}, glm::quat(1, 0, 0, 0), {5, 0.5f, 5});
    const WorldShape ball = WorldShape::Sphere({0, 0.5f + WorldShape::kContactGap, 0}, 0.5f);
    float t;
    glm::vec3 n;
    EXPECT_FALSE(ball.FirstContact(floor, {1, 0, 0}, t, n));      // along it
    EXPECT_FALSE(ball.FirstContact(floor, {0, 1, 0}, t, n));      // away
    ASSERT_TRUE(ball.FirstContact(floor, {1, -0.01f, 0}, t, n));  // into it
    EXPECT_EQ(t, 0.0f);
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    // Cores already inside each other: nothing holds it, so it can get out.
    const WorldShape sunk = WorldShape::Sphere({0, -0.2f, 0}, 0.5f);
    EXPECT_FALSE(sunk.FirstContact(floor, {0, -1, 0}, t, n));
}

TEST(ShapeTest, ThinShapesAreMetInPassing) {
    Rng rng;
    int met = 0;
    for (int i = 0; i < 600; ++i) {
        const WorldShape target = rng.Shape(i % 3);
        const WorldShape mover = rng.Shape((i / 3) % 3).Translated({0, 0, -5});
        const glm::vec3 motion = rng.Vec(1) + glm::vec3(0, 0, 10);
        bool sampled = false;
        for (int k = 0; k <= 1000 && !sampled; ++k)
            sampled = mover.Translated(motion * (k / 1000.0f)).Overlaps(target);
        const bool swept = mover.TouchesDuring(target, motion);
        // Whatever sampling meets, the sweep meets; a sweep meeting what sampling
        // missed must have come within a sampling step.
        if (sampled) {
            EXPECT_TRUE(swept) << i;
            ++met;
        } else if (swept && !(mover.IsBox() && target.IsBox())) {
            float closest = INFINITY;
            for (int k = 0; k <= 1000; ++k) {
                Separation sep;
                mover.Translated(motion * (k / 1000.0f)).CoreDistance(target, sep);
                closest = std::min(closest, sep.distance - mover.Radius() - target.Radius());
            }
            EXPECT_LE(closest, glm::length(motion) / 1000) << i;
        }
    }
    EXPECT_GT(met, 100);
}

}  // namespace
