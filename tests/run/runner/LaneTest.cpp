// Lanes: the step toward the lane held before this step's change, lane changes
// on the ground and in the air, the edges of the track, side bumps and the
// pushes of a death.
#include "tests/run/runner/RunnerFixture.h"

using namespace runner_test;
using engine::KeyCode;

namespace {

// Lane changes come in by key, by Touch or by writing positionStand, and the tests then watch x
// follow. positionStand is the target and jumps at once, while x closes half of the remaining
// distance per frame, so a test that checks x first lets frames pass. Status and the count of
// "Slide" sounds tell apart a change on the ground, one in the air and one refused at the edge.
// The death cases check the lane picked from x and the way back to it.
class LaneTest : public RunnerTest {};

TEST_F(LaneTest, TheStepOfAChangeStillHeadsForTheOldLane) {
    StartRunPastStart();
    Key(KeyCode::RightArrow);
    Frames(1);
    ASSERT_EQ(runner->positionStand, Position::Right);
    EXPECT_FLOAT_EQ(player->Position().x, 0.0f) << "the change's own step targets the middle lane";
    Frames(1);
    // From the next step on: lerp toward 1.8 by dt * 15 = 0.5.
    EXPECT_NEAR(player->Position().x, 0.9f, 1e-4f);
    // With the gap halved each frame, 1.8 units shrink below a thousandth after 11 steps; 30 leave
    // ample room.
    Frames(30);
    EXPECT_NEAR(player->Position().x, 1.8f, 1e-3f);
    EXPECT_EQ(Heard("Slide"), 1);
}

TEST_F(LaneTest, AChangeOnTheGroundPlaysTheSideJump) {
    StartRunPastStart();
    Key(KeyCode::LeftArrow);
    Frames(2);
    EXPECT_EQ(runner->playerStatus, AniStatus::JumpLeft);
    EXPECT_TRUE(InState("JumpLeft"));
    // Once the side jump has played the runner runs again.
    EXPECT_TRUE(FramesUntil([&] { return runner->playerStatus == AniStatus::Run && InState("Run"); }, 40));
}

TEST_F(LaneTest, AChangeInTheAirMovesAndSlidesWithoutTheSideJump) {
    StartRunPastStart();
    Key(KeyCode::UpArrow);
    Frames(4);
    ASSERT_FALSE(capsule->IsGrounded());
    // The jump has already played "Slide" once, so the lane change is measured against this count
    // and not against zero.
    const int slides = Heard("Slide");
    Key(KeyCode::RightArrow);
    Frames(8);
    EXPECT_EQ(runner->positionStand, Position::Right);
    EXPECT_GT(player->Position().x, 1.0f);
    EXPECT_NE(runner->playerStatus, AniStatus::JumpRight);
    EXPECT_FALSE(InState("JumpRight"));
    EXPECT_EQ(Heard("Slide"), slides + 1);
}

TEST_F(LaneTest, LeftOnTheLeftLaneDoesNothingAndPlaysNothing) {
    StartRunPastStart();
    Key(KeyCode::LeftArrow);
    Frames(2);
    ASSERT_EQ(runner->playerStatus, AniStatus::JumpLeft);
    ASSERT_TRUE(FramesUntil([&] { return runner->playerStatus == AniStatus::Run; }, 60));
    const int slides = Heard("Slide");
    Key(KeyCode::LeftArrow);
    Frames(3);
    EXPECT_EQ(runner->positionStand, Position::Left);
    EXPECT_EQ(runner->playerStatus, AniStatus::Run);
    EXPECT_EQ(Heard("Slide"), slides);
}

// The lane held before the bump, the collider touched, and the lane and status expected right
// after Touch, before a frame runs.
struct BumpCase {
    Position lane;
    const char* collider;
    Position expected;
    AniStatus status;
};

class SideBump : public RunnerTest, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(SideBump, ThrowsTheRunnerOneLaneAwayFromTheCollider) {
    StartRunPastStart();
    runner->positionStand = GetParam().lane;
    // Touch leaves this count alone and only its window lowers it, so the test supplies the bump
    // to be retrieved.
    runner->touchTimes = 1;
    runner->Touch(5.0f, GetParam().collider);
    EXPECT_EQ(runner->positionStand, GetParam().expected);
    EXPECT_EQ(runner->playerStatus, GetParam().status);
    Frames(40);
    // The lane's enum value is the index into kLaneX, so the two must keep the same order.
    EXPECT_NEAR(player->Position().x, PlayerController::kLaneX[static_cast<int>(GetParam().expected)], 0.01f);
}

// "LeftCollider" moves one lane toward Left and "RightCollider" one toward Right, stopping at the
// outer lanes. The status follows the collider even when the lane stays the same.
INSTANTIATE_TEST_SUITE_P(
    Lanes, SideBump,
    ::testing::Values(BumpCase{Position::Right, "LeftCollider", Position::Middle, AniStatus::TouchLeft},
                      BumpCase{Position::Left, "LeftCollider", Position::Left, AniStatus::TouchLeft},
                      BumpCase{Position::Middle, "RightCollider", Position::Right, AniStatus::TouchRight},
                      BumpCase{Position::Right, "RightCollider", Position::Right, AniStatus::TouchRight}));

TEST_F(LaneTest, ABumpShowsTheStarsAndItsWindowRetrievesOneBump) {
    StartRunPastStart();
    Node* stars = runner->GetNode()->FindChild("DizzyEffect");
    runner->touchTimes = 1;
    runner->Touch(0.5f, "LeftCollider");
    EXPECT_TRUE(stars->ActiveSelf());
    // The sound comes with the frames after the bump, not from inside Touch.
    EXPECT_EQ(Heard("Slide"), 0);
    Frames(2);
    EXPECT_EQ(Heard("Slide"), 1);
    Frames(10);  // 0.4 s in all
    EXPECT_EQ(runner->touchTimes, 1);
    Frames(6);  // past 0.5 s
    EXPECT_EQ(runner->touchTimes, 0);
    // A cancel hides the stars and keeps the count.
    runner->touchTimes = 1;
    runner->Touch(0.5f, "LeftCollider");
    runner->CancelTouch();
    // 20 frames are 0.67 s, past the 0.5 s window, so a count still at 1 shows that the cancel
    // stopped the retrieval too.
    Frames(20);
    EXPECT_FALSE(stars->ActiveSelf());
    EXPECT_EQ(runner->touchTimes, 1);
}

TEST_F(LaneTest, TheFatalPushMovesOneUnitAndAReviveReturnsToTheLane) {
    StartRunPastStart();
    runner->StartMoveHorizontal("RightCollider");
    gm->life = 0.0f;
    Frames(20);
    EXPECT_GT(player->Position().x, 0.6f);
    EXPECT_EQ(runner->positionStand, Position::Middle) << "the lane of the death, nearest x (within 0.9)";
    // A quick revive: the push must not pull against the lane step.
    gm->life = 1.0f;
    runner->UpdatePlayerAction();
    // Halving brings x within 0.01 of the lane in about seven steps; the long wait would reveal a
    // push that was still running.
    Frames(60);
    EXPECT_NEAR(player->Position().x, 0.0f, 0.01f);
}

struct DeadLaneCase {
    float x;
    Position lane;
};
class DeadLane : public RunnerTest, public ::testing::WithParamInterface<DeadLaneCase> {};

// No run is started and no frame passes: the lane comes from the x just set.
TEST_P(DeadLane, TheLaneNearestTheDeath) {
    player->SetPosition(glm::vec3(GetParam().x, 0.0f, 3.0f));
    EXPECT_EQ(runner->PlayerPositionOnDead(), GetParam().lane);
}

INSTANTIATE_TEST_SUITE_P(Edges, DeadLane,
                         ::testing::Values(DeadLaneCase{0.9f, Position::Middle},
                                           DeadLaneCase{-0.9f, Position::Middle},
                                           DeadLaneCase{0.91f, Position::Right},
                                           DeadLaneCase{-0.91f, Position::Left}));

}  // namespace
