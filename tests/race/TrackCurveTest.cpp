// The world bend: each transition's time and target in their ranges, the
// bend moving smoothly from one transition into the next (no jump where a new
// target is drawn), held still while paused, kept when stopped, gone on reset.
#include <cmath>

#include "platform/core/Random.h"
#include "platform/render/RenderSystem.h"
#include "race/TrackCurve.h"
#include "tests/race/RaceSceneFixture.h"

using namespace race_test;

namespace {

glm::vec4 Bend() { return engine::RenderSystem::Instance().Renderer().GetGlobalVector(TrackCurve::kBend); }

}  // namespace

TEST_F(RaceSceneTest, TheBendWandersSmoothlyFromTransitionToTransition) {
    engine::Random::InitState(11);
    auto* curve = root->AddComponent<TrackCurve>();
    curve->StartCurve();
    glm::vec4 last = Bend();
    int transitions = 0;
    float lastTarget = curve->Target().x;
    float largestStep = 0.0f;
    // Three minutes of frames: several transitions.
    for (int f = 0; f < 30 * 180; ++f) {
        Frames(1);
        const glm::vec4 now = Bend();
        largestStep = std::max(largestStep, glm::length(now - last));
        last = now;
        EXPECT_GE(curve->TotalTime(), 10.0f);
        EXPECT_LE(curve->TotalTime(), 19.0f);
        const glm::vec4 t = curve->Target();
        EXPECT_TRUE(std::fabs(t.x) >= 20.0f && std::fabs(t.x) <= 39.0f && t.x == std::floor(t.x)) << t.x;
        EXPECT_TRUE(std::fabs(t.y) >= 10.0f && std::fabs(t.y) <= 19.0f && t.y == std::floor(t.y)) << t.y;
        EXPECT_EQ(t.z, 0.0f);
        if (t.x != lastTarget) ++transitions, lastTarget = t.x;
    }
    EXPECT_GE(transitions, 8);
    // The fastest a transition moves is from one corner of the targets to the
    // other, 78 by 38, in 9.9 s: under half a unit a frame; a jump to a new
    // start would be tens of units.
    EXPECT_LT(largestStep, 0.5f);
}

TEST_F(RaceSceneTest, ThePauseHoldsTheBendAndStopOrResetEndTheWandering) {
    engine::Random::InitState(5);
    auto* curve = root->AddComponent<TrackCurve>();
    curve->StartCurve();
    Frames(30);
    const glm::vec4 moved = Bend();
    EXPECT_GT(glm::length(moved), 0.0f);
    curve->isPause = true;
    Frames(60);
    EXPECT_EQ(Bend(), moved);
    curve->isPause = false;
    Frames(1);
    EXPECT_NE(Bend(), moved);
    curve->StopCurve();
    const glm::vec4 stopped = Bend();
    Frames(30);
    EXPECT_EQ(Bend(), stopped);
    EXPECT_FALSE(curve->IsRunning());
    curve->ResetCurve();
    EXPECT_EQ(Bend(), glm::vec4(0.0f));
}
