// The sampled Catmull-Rom path: through every control point, from the first to
// the last, at constant speed along its length.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/tween/CatmullRomPath.h"

using namespace engine;

namespace {

const std::vector<glm::vec3> kZigZag = {{0, 0, 0}, {2, 0, 3}, {4, 1, 0}, {6, 0, 3}, {9, 0, 0}};

// How far along the sampled polyline `p` lies (it must lie on it), or -1.
float ArcPosition(const CatmullRomPath& path, const glm::vec3& p) {
    float along = 0.0f;
    for (size_t i = 1; i < path.SampleCount(); ++i) {
        const glm::vec3 a = path.Sample(i - 1), b = path.Sample(i);
        const float piece = glm::length(b - a);
        const float f = piece > 0 ? glm::clamp(glm::dot(p - a, b - a) / (piece * piece), 0.0f, 1.0f) : 0.0f;
        if (glm::length(a + f * (b - a) - p) < 1e-4f) return along + f * piece;
        along += piece;
    }
    return -1.0f;
}

TEST(CatmullRomPathTest, PassesThroughEveryControlPointAndEndsAtTheLast) {
    for (int samples : {1, 3, 10}) {
        SCOPED_TRACE(samples);
        CatmullRomPath path;
        path.Build(kZigZag, samples);
        ASSERT_EQ(path.SampleCount(), (kZigZag.size() - 1) * samples + 1);
        for (size_t k = 0; k < kZigZag.size(); ++k)
            EXPECT_EQ(path.Sample(k * samples), kZigZag[k]);
        EXPECT_EQ(path.PointAt(0.0f), kZigZag.front());
        EXPECT_EQ(path.PointAt(1.0f), kZigZag.back());
    }
}

TEST(CatmullRomPathTest, CurvesBetweenPointsInsteadOfCuttingCorners) {
    CatmullRomPath path;
    path.Build(kZigZag, 10);
    // Halfway between (0,0,0) and (2,0,3) the spline bulges away from the chord
    // midpoint, and its length exceeds the straight polyline's.
    const glm::vec3 chordMid(1, 0, 1.5f);
    EXPECT_GT(glm::length(path.Sample(5) - chordMid), 0.05f);
    float polyline = 0.0f;
    for (size_t i = 1; i < kZigZag.size(); ++i)
        polyline += glm::length(kZigZag[i] - kZigZag[i - 1]);
    EXPECT_GT(path.Length(), polyline);
    // And the sampled curve matches the spline formula at a sample.
    const glm::vec3 p0 = 2.0f * kZigZag[0] - kZigZag[1];
    EXPECT_LT(
        glm::length(path.Sample(5) - CatmullRomPath::Evaluate(p0, kZigZag[0], kZigZag[1], kZigZag[2], 0.5f)),
        1e-5f);
}

TEST(CatmullRomPathTest, ProgressIsTheFractionOfTheLengthTravelled) {
    CatmullRomPath path;
    path.Build(kZigZag, 10);
    for (int i = 0; i <= 200; ++i) {
        const float s = static_cast<float>(i) / 200;
        EXPECT_NEAR(ArcPosition(path, path.PointAt(s)), s * path.Length(), 1e-3f) << s;
    }
}

TEST(CatmullRomPathTest, DegeneratePaths) {
    CatmullRomPath path;
    const std::vector<glm::vec3> one = {{1, 2, 3}};
    path.Build(one, 10);
    EXPECT_EQ(path.PointAt(0.5f), glm::vec3(1, 2, 3));
    EXPECT_EQ(path.Length(), 0.0f);

    const std::vector<glm::vec3> repeated = {{1, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    path.Build(repeated, 4);
    EXPECT_EQ(path.PointAt(0.0f), glm::vec3(1, 0, 0));
    EXPECT_EQ(path.PointAt(1.0f), glm::vec3(3, 0, 0));
    for (int i = 0; i <= 10; ++i)
        EXPECT_FALSE(glm::any(glm::isnan(path.PointAt(i / 10.0f))));

    path.Build({}, 10);
    EXPECT_EQ(path.PointAt(0.3f), glm::vec3(0.0f));
}

}  // namespace
