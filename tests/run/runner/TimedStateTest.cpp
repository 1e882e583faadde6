// The timed power-up states: a refresh overwrites the counter without a second
// countdown, each end action runs once, the shield's first frame, distance
// invincibility, sprint, and what death and reset do to running states.
#include "tests/run/runner/RunnerFixture.h"

using namespace runner_test;

namespace {

// Frame time the expected values are built on: 30 frames take one second off a counter.
constexpr float kDt = 1.0f / 30.0f;

// Starts power-ups directly on the runner, steps whole frames and compares the counters with
// multiples of the frame time. The fixture's track records start and end actions as named calls,
// so counting them shows whether a countdown was started or ended twice. Effect nodes under the
// player show what is visible meanwhile. Counters are read straight after a call or after a known
// number of frames, because one extra frame would shift the expected value.
class TimedStateTest : public RunnerTest {
  protected:
    Node* Child(const char* name) { return player->FindDeep(name); }
};

TEST_F(TimedStateTest, ASecondDoubleGoldSetsTheNewTimeAndKeepsTheOneCountdown) {
    StartRunPastStart();
    runner->DoubleGold(2.0f);
    EXPECT_TRUE(Child("DoubleEffect")->ActiveSelf());
    Frames(30);
    ASSERT_GT(runner->TimeDoubleGold, 0.8f);
    runner->DoubleGold(2.0f);
    EXPECT_FLOAT_EQ(runner->TimeDoubleGold, 2.0f) << "the new value, not the sum";
    Frames(15);
    // 15 frames take 0.5 s off, leaving 1.5. A second countdown running beside the first would
    // take off 1.0 s and leave 1.0.
    EXPECT_NEAR(runner->TimeDoubleGold, 2.0f - 15 * kDt, 1e-3f) << "one countdown, one frame time per frame";
    EXPECT_EQ(track.Count("Gold+"), 1);
    // The remaining 1.5 s need 45 frames; the spare ones would reveal an end action that ran
    // twice.
    Frames(50);
    EXPECT_EQ(track.Count("Gold-"), 1);
    EXPECT_FALSE(Child("DoubleEffect")->ActiveSelf());
}

TEST_F(TimedStateTest, TheDoubleEffectStaysWhileEitherDoublingRuns) {
    StartRunPastStart();
    runner->DoubleGold(0.5f);
    runner->DoubleScore(2.0f);
    // Gold ends after about 15 frames and score after about 60, so at frame 30 only the score
    // doubling still holds the shared effect node.
    Frames(30);
    EXPECT_EQ(track.Count("Gold-"), 1);
    EXPECT_TRUE(Child("DoubleEffect")->ActiveSelf());
    Frames(40);
    EXPECT_EQ(track.Count("Score-"), 1);
    EXPECT_FALSE(Child("DoubleEffect")->ActiveSelf());
}

TEST_F(TimedStateTest, TheMagnetShowsItsPartsUntilItsEnd) {
    StartRunPastStart();
    runner->Magnet(1.0f);
    EXPECT_TRUE(Child("MagnetCollision")->ActiveSelf());
    EXPECT_TRUE(Child("Magnet")->ActiveSelf()) << "found at any depth";
    Frames(15);
    runner->Magnet(1.0f);
    EXPECT_FLOAT_EQ(runner->timeMagnet, 1.0f);
    // 40 frames since the first pickup, past its 30, so the parts are still shown only because the
    // refresh restarted the time.
    Frames(25);
    EXPECT_TRUE(Child("Magnet")->ActiveSelf());
    Frames(10);
    EXPECT_FALSE(Child("Magnet")->ActiveSelf());
    EXPECT_FALSE(Child("MagnetCollision")->ActiveSelf());
}

TEST_F(TimedStateTest, TheShieldsFirstFrameDoesNotCountAndAStopEndsIt) {
    StartRunPastStart();
    Node* shield = Child("InvincibleEffect");
    runner->InvincibleForTime(3.0f);
    runner->DoubleGold(3.0f);
    EXPECT_TRUE(shield->ActiveSelf());
    // Started in the same frame: the doubling counts that frame, the shield does not.
    EXPECT_FLOAT_EQ(runner->TimeInvincible, 3.0f);
    EXPECT_NEAR(runner->TimeDoubleGold, 3.0f - kDt, 1e-5f);
    Frames(1);
    EXPECT_NEAR(runner->TimeInvincible, 3.0f - kDt, 1e-5f);
    // The one-frame lead of the doubling persists: each counter loses one frame time per frame
    // after its start.
    EXPECT_NEAR(runner->TimeDoubleGold, 3.0f - 2 * kDt, 1e-5f);
    runner->StopInvincible();
    // No frame is stepped before this check: the stop itself zeroes the counter and hides the
    // node.
    EXPECT_EQ(runner->TimeInvincible, 0.0f);
    EXPECT_FALSE(shield->ActiveSelf());
    // Stopped for good: a new shield counts from its full time again.
    runner->InvincibleForTime(1.0f);
    Frames(1);
    // If the stopped countdown were still alive, two would run and this frame would take off twice
    // the time.
    EXPECT_NEAR(runner->TimeInvincible, 1.0f - kDt, 1e-5f);
    EXPECT_TRUE(FramesUntil([&] { return !shield->ActiveSelf(); }, 40));
}

TEST_F(TimedStateTest, DistanceInvincibilityLastsToItsDistanceAndOutlastsNoShield) {
    StartRunPastStart();
    Node* shield = Child("InvincibleEffect");
    gm->distance = 10.0f;
    runner->InvincibleForDistance(50.0f);
    EXPECT_TRUE(runner->IsDistanceInvincible());
    // The argument is the run distance at which the protection ends, not a length to add: 50 minus
    // the 10 already run leaves 40.
    EXPECT_FLOAT_EQ(runner->distanceInvincible, 40.0f);
    // A shield picked up meanwhile is not shown twice and stays shown past the distance.
    runner->InvincibleForTime(2.0f);
    gm->distance = 50.0f;
    Frames(2);
    EXPECT_FALSE(runner->IsDistanceInvincible());
    EXPECT_TRUE(shield->ActiveSelf());
    EXPECT_TRUE(FramesUntil([&] { return !shield->ActiveSelf(); }, 80));
    EXPECT_LE(runner->TimeInvincible, 0.0f);
}

TEST_F(TimedStateTest, SprintSetsTheSpeedOnlyWhenItStarts) {
    StartRunPastStart();
    runner->Sprint(30.0f, 1.0f);
    EXPECT_FLOAT_EQ(gm->speed, 30.0f);
    // A value neither sprint asks for, so the next check shows that a refresh leaves the speed
    // alone and renews only the time.
    gm->speed = 12.0f;
    runner->Sprint(40.0f, 1.0f);
    EXPECT_FLOAT_EQ(gm->speed, 12.0f);
    EXPECT_FLOAT_EQ(runner->TimeSprint, 1.0f);
    Frames(32);
    EXPECT_LE(runner->TimeSprint, 0.0f);
}

TEST_F(TimedStateTest, DeathZeroesTheCountersAndTheirEndsRunOnTheNextFrame) {
    StartRunPastStart();
    runner->DoubleGold(10.0f);
    runner->Magnet(10.0f);
    runner->JumpDouble(10.0f);
    // Kept from before the death, so the last check also covers the frame in which the run step
    // notices it.
    const float door = runner->TimeDoor;
    EXPECT_LT(door, 60.0f) << "the door timer counts down in every run step";
    gm->life = 0.0f;
    Frames(1);
    EXPECT_EQ(track.Count("StopItems"), 1);
    EXPECT_EQ(runner->TimeDoubleGold, 0.0f);
    EXPECT_EQ(runner->timeMagnet, 0.0f);
    // Two frame times are gone: one in the frame of the call, one in the frame of the death.
    EXPECT_NEAR(runner->timeJump, 10.0f - 2 * kDt, 1e-4f) << "the high-jump power is kept";
    EXPECT_FALSE(Child("DoubleEffect")->ActiveSelf());
    EXPECT_EQ(runner->playerStatus, AniStatus::Dead);
    Frames(1);
    EXPECT_EQ(track.Count("Gold-"), 1);
    EXPECT_EQ(runner->TimeDoor, door) << "no run step after death";
}

TEST_F(TimedStateTest, AStoppedRunEndsTheStepWithoutTheDeathStatus) {
    StartRunPastStart();
    // Life stays above zero here, so the items are stopped as on death but the status remains Run.
    gm->isPlaying = false;
    Frames(1);
    EXPECT_EQ(track.Count("StopItems"), 1);
    EXPECT_EQ(runner->playerStatus, AniStatus::Run);
}

TEST_F(TimedStateTest, ResetStopsEveryCountdownAndClearsTheRun) {
    StartRunPastStart();
    runner->DoubleGold(10.0f);
    runner->InvincibleForTime(10.0f);
    runner->Fly(10.0f);
    // This and the lane are set by hand to leave values that the reset has to clear.
    runner->touchTimes = 1;
    runner->positionStand = Position::Right;
    Frames(5);
    runner->OnReset();
    // At the start line, and the new run step has made its first move.
    EXPECT_NEAR(player->Position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(player->Position().y, 0.0f, 1e-3f);
    // OnReset already runs the first step: 8 units per second for one frame, from z = -5. The door
    // timer below is one frame short of 60 for the same reason.
    EXPECT_NEAR(player->Position().z, -5.0f + 8.0f * kDt, 1e-4f);
    EXPECT_EQ(runner->positionStand, Position::Middle);
    EXPECT_EQ(runner->touchTimes, 0);
    EXPECT_EQ(runner->TimeFly, 0.0f);
    EXPECT_FALSE(runner->isFly);
    EXPECT_NEAR(runner->TimeDoor, 60.0f - kDt, 1e-4f);
    EXPECT_FALSE(Child("InvincibleEffect")->ActiveSelf());
    Frames(1);
    EXPECT_EQ(runner->CloudCount(), 0u);
    // The old countdown is gone: a new doubling starts its own.
    runner->DoubleGold(0.2f);
    // A surviving countdown would make this a mere refresh and leave the count at 1.
    EXPECT_EQ(track.Count("Gold+"), 2);
    Frames(10);
    // 0.2 s is over in about 6 frames. The count of 1 belongs to the new doubling, so the reset
    // dropped the old one without running its end action.
    EXPECT_EQ(track.Count("Gold-"), 1);
}

}  // namespace
