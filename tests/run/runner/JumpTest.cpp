// The forward step: the jump arc, the second jump of the high-jump power, the
// drop and roll of Down in the air, and what a flight switches off.
#include <algorithm>

#include "tests/run/runner/RunnerFixture.h"

using namespace runner_test;
using engine::KeyCode;

namespace {

// The tests start a run past the start line, queue keys for the coming frame, step the engine at
// 30 frames per second and read height, moveDir.y, jumpSecond and playerStatus back. A key acts
// only once a frame has run, so Frames follows every Key call. One step of gravity takes 20 / 30,
// about 0.667, off moveDir.y, and the velocity checks count it in beside the jump or the drop.
class JumpTest : public RunnerTest {};

TEST_F(JumpTest, APlainJumpPeaksAt1Point6AfterFourTenthsOfASecond) {
    StartRunPastStart();
    const float z0 = player->Position().z;
    Key(KeyCode::UpArrow);
    float peak = 0.0f;
    int peakFrame = 0;
    for (int f = 1; f <= 30; ++f) {
        Frames(1);
        if (player->Position().y > peak) {
            peak = player->Position().y;
            peakFrame = f;
        }
    }
    // Stepped at 30 frames per second the arc is a little below the continuous one.
    EXPECT_NEAR(peak, 1.6f, 0.15f);
    // 0.4 s is frame 12; the slack of one and a half frames lets 11 to 13 pass.
    EXPECT_NEAR(peakFrame / 30.0f, 0.4f, 1.5f / 30.0f);
    EXPECT_TRUE(capsule->IsGrounded()) << "back on the ground within a second";
    EXPECT_NEAR(player->Position().z - z0, 8.0f, 0.05f) << "forward at the run's speed throughout";
    EXPECT_EQ(Heard("Slide"), 1);
}

TEST_F(JumpTest, ASecondUpInTheAirWithoutThePowerDoesNothing) {
    StartRunPastStart();
    Key(KeyCode::UpArrow);
    Frames(5);
    const float vy = runner->moveDir.y;
    Key(KeyCode::UpArrow);
    Frames(1);
    EXPECT_FALSE(runner->jumpSecond);
    EXPECT_LT(runner->moveDir.y, vy) << "only gravity acted";
    EXPECT_NE(runner->playerStatus, AniStatus::Roll);
}

TEST_F(JumpTest, WithThePowerExactlyOneExtraJumpPerTakeOff) {
    StartRunPastStart();
    runner->JumpDouble(10.0f);
    Key(KeyCode::UpArrow);
    Frames(5);
    ASSERT_TRUE(runner->jumpSecond);
    const float vy = runner->moveDir.y;
    Key(KeyCode::UpArrow);
    Frames(1);
    // The extra jump adds 8 * 1.15 = 9.2 to the speed still left instead of replacing it; with the
    // same step's gravity the gain is about 8.53.
    EXPECT_NEAR(runner->moveDir.y, vy + 8.0f * 1.15f - 20.0f / 30.0f, 1e-3f);
    EXPECT_EQ(runner->playerStatus, AniStatus::Roll);
    EXPECT_FALSE(runner->jumpSecond);
    const float after = runner->moveDir.y;
    Key(KeyCode::UpArrow);
    Frames(1);
    EXPECT_NEAR(runner->moveDir.y, after - 20.0f / 30.0f, 1e-3f) << "no third jump";
    // Landing and jumping again gives a new second jump.
    ASSERT_TRUE(FramesUntil([&] { return capsule->IsGrounded(); }, 90));
    Frames(1);
    Key(KeyCode::UpArrow);
    Frames(2);
    EXPECT_TRUE(runner->jumpSecond);
}

TEST_F(JumpTest, AnUnusedSecondJumpDoesNotOutliveThePower) {
    StartRunPastStart();
    runner->JumpDouble(0.3f);
    Key(KeyCode::UpArrow);
    Frames(3);
    ASSERT_TRUE(runner->jumpSecond);
    // 0.3 s is 9 frames and a plain jump lasts about 24, so the power runs out in the air with its
    // second jump unspent.
    ASSERT_TRUE(FramesUntil([&] { return capsule->IsGrounded() && runner->timeJump <= 0.0f; }, 90));
    Frames(1);
    Key(KeyCode::UpArrow);
    Frames(5);
    Key(KeyCode::UpArrow);
    Frames(1);
    EXPECT_FALSE(runner->jumpSecond);
    EXPECT_NE(runner->playerStatus, AniStatus::Roll);
}

TEST_F(JumpTest, DownInTheAirDropsAndRolls) {
    StartRunPastStart();
    Key(KeyCode::UpArrow);
    Frames(3);
    const float vy = runner->moveDir.y;
    Key(KeyCode::DownArrow);
    Frames(1);
    EXPECT_NEAR(runner->moveDir.y, vy - 24.0f - 20.0f / 30.0f, 1e-3f);
    EXPECT_EQ(runner->playerStatus, AniStatus::Roll);
    // A plain jump takes about 24 frames to land, so the limit of 10 is met only because of the
    // added downward speed.
    EXPECT_TRUE(FramesUntil([&] { return capsule->IsGrounded(); }, 10)) << "a quick drop";
}

TEST_F(JumpTest, DownWhileFlyingNeitherRollsNorDrops) {
    StartRunPastStart();
    runner->Fly(5.0f);
    Frames(20);
    const float y = player->Position().y;
    const int slides = Heard("Slide");
    Key(KeyCode::DownArrow);
    Frames(2);
    EXPECT_NE(runner->playerStatus, AniStatus::Roll);
    EXPECT_GE(player->Position().y, y) << "still climbing, no drop";
    // The climb raises the node while moveDir.y stays 0, so a drop taken from Down would show up
    // here.
    EXPECT_EQ(runner->moveDir.y, 0.0f);
    EXPECT_EQ(Heard("Slide"), slides);
}

}  // namespace
