// Swipes and arrow keys become directions: the angle bands with their exact
// diagonals, one direction per finger-down, the threshold while moving and the
// lift below it, and no input before the runner passes the start line.
#include "tests/run/runner/RunnerFixture.h"

using namespace runner_test;
using engine::KeyCode;

namespace {

// Feeds the runner queued touches and key presses and checks the lane, status or height that
// results. The angle tests pass a displacement straight to the static classifier and need no run.
// The others start a run in the fixture, place touches on coming frames counted from Next(), then
// step frames before reading the runner's state. Lane checks rely on a run beginning in the middle
// lane.
struct AngleCase {
    float degrees;
    DirectionInput expected;
};

class DirectionAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DirectionAngle, ClassifiesTheSwipeAngle) {
    // 46 degrees rounds to (83, 86), where y is larger, so it is Up. 45 degrees rounds to (85,
    // 85), a tie, and ties go sideways. Without the rounding, float error could tip a tie either
    // way.
    const float rad = glm::radians(GetParam().degrees);
    // Whole pixels, as a touch reports them; 45 and 135 degrees are exact diagonals.
    const glm::vec2 d(std::round(std::cos(rad) * 120.0f), std::round(std::sin(rad) * 120.0f));
    EXPECT_EQ(PlayerController::DirectionAngleInput(d), GetParam().expected) << GetParam().degrees;
}

INSTANTIATE_TEST_SUITE_P(
    Bands, DirectionAngle,
    ::testing::Values(AngleCase{0, DirectionInput::Right}, AngleCase{45, DirectionInput::Right},
                      AngleCase{46, DirectionInput::Up}, AngleCase{90, DirectionInput::Up},
                      AngleCase{134, DirectionInput::Up}, AngleCase{135, DirectionInput::Left},
                      AngleCase{180, DirectionInput::Left}, AngleCase{225, DirectionInput::Left},
                      AngleCase{226, DirectionInput::Down}, AngleCase{270, DirectionInput::Down},
                      AngleCase{315, DirectionInput::Right}, AngleCase{350, DirectionInput::Right}));

TEST(DirectionAngleZero, NoDisplacementHasNoDirection) {
    EXPECT_EQ(PlayerController::DirectionAngleInput(glm::vec2(0.0f)), DirectionInput::Null);
    EXPECT_EQ(PlayerController::DirectionAngleInput(glm::vec2(85.0f, 85.0f)), DirectionInput::Right);
    EXPECT_EQ(PlayerController::DirectionAngleInput(glm::vec2(-85.0f, 85.0f)), DirectionInput::Left);
}

class SwipeInputTest : public RunnerTest {};

TEST_F(SwipeInputTest, ASwipeBeforeTheStartLineIsIgnoredAndInputReturnsPastIt) {
    StartRun();
    // Makes sure the first swipe really happens before the line; the same swipe is repeated past
    // it, so only z differs between the two outcomes.
    ASSERT_LT(player->Position().z, -4.0f);
    Swipe(glm::vec2(200.0f, 0.0f));
    Frames(6);
    EXPECT_EQ(runner->positionStand, Position::Middle);
    EXPECT_TRUE(FramesUntil([&] { return player->Position().z > 0.0f; }));
    Swipe(glm::vec2(200.0f, 0.0f));
    Frames(6);
    EXPECT_EQ(runner->positionStand, Position::Right);
}

TEST_F(SwipeInputTest, AFingerDownBeforeTheLineGivesNothingWhenLiftedPastIt) {
    StartRun();
    // Close enough to the line that the runner crosses it during the swipe, yet still behind it
    // when the finger goes down.
    player->SetPosition(glm::vec3(0.0f, 0.0f, -0.2f));
    // Down while z <= 0, moved and lifted once the runner is past the line.
    Input().QueueSwipe(Next(), glm::vec2(400, 300), glm::vec2(600, 300), 8);
    Frames(12);
    // Without this check the test could pass for the wrong reason: a runner still behind the line
    // would stay in the middle too.
    ASSERT_GT(player->Position().z, 0.0f);
    EXPECT_EQ(runner->positionStand, Position::Middle);
}

TEST_F(SwipeInputTest, AShortDragGivesItsDirectionOnlyWhenTheFingerLifts) {
    StartRunPastStart();
    // Next() is read once so that the move lands exactly one frame after the finger goes down.
    const int64_t start = Next();
    Input().QueueTouch(start, 0, engine::TouchPhase::Began, glm::vec2(400, 300));
    Input().QueueTouch(start + 1, 0, engine::TouchPhase::Moved, glm::vec2(499, 300));  // 99 pixels
    Frames(4);
    EXPECT_EQ(runner->positionStand, Position::Middle) << "below the threshold while moving";
    // Lifted at the same point, so the 99 pixels that were too short while moving are enough on
    // the lift, within a single frame.
    Input().QueueTouch(Next(), 0, engine::TouchPhase::Ended, glm::vec2(499, 300));
    Frames(1);
    EXPECT_EQ(runner->positionStand, Position::Right);
}

TEST_F(SwipeInputTest, AMoveOverTheThresholdGivesOneDirectionPerFingerDown) {
    StartRunPastStart();
    const int64_t start = Next();
    Input().QueueTouch(start, 0, engine::TouchPhase::Began, glm::vec2(400, 300));
    // Exactly 100 pixels from the start point, one more than in the short drag, so the threshold
    // itself counts as reached.
    Input().QueueTouch(start + 1, 0, engine::TouchPhase::Moved, glm::vec2(500, 300));
    Frames(2);
    EXPECT_EQ(runner->positionStand, Position::Right) << "at the threshold while still moving";
    // Moving on and lifting the same finger gives no second direction.
    Input().QueueTouch(Next(), 0, engine::TouchPhase::Moved, glm::vec2(800, 300));
    Input().QueueTouch(Next() + 1, 0, engine::TouchPhase::Ended, glm::vec2(800, 300));
    Frames(3);
    EXPECT_EQ(runner->positionStand, Position::Right);
}

// Down and up at one point leave a zero displacement, which the classifier maps to Null: no lane
// change, no roll and no jump.
TEST_F(SwipeInputTest, ATapWithoutDisplacementGivesNothing) {
    StartRunPastStart();
    Input().QueueTap(Next(), glm::vec2(400, 300));
    Frames(4);
    EXPECT_EQ(runner->positionStand, Position::Middle);
    EXPECT_EQ(runner->playerStatus, AniStatus::Run);
    EXPECT_LT(player->Position().y, 0.01f);
}

TEST_F(SwipeInputTest, ArrowKeysGiveTheDirectionsOfSwipes) {
    StartRunPastStart();
    Key(KeyCode::LeftArrow);
    Frames(2);
    EXPECT_EQ(runner->positionStand, Position::Left);
    // Lanes change one step at a time, so Right from the left lane leads to the middle, not to the
    // right lane.
    Key(KeyCode::RightArrow);
    Frames(2);
    EXPECT_EQ(runner->positionStand, Position::Middle);
    Key(KeyCode::UpArrow);
    Frames(3);
    EXPECT_EQ(runner->playerStatus, AniStatus::JumpUp);
    EXPECT_GT(player->Position().y, 0.3f);
    // Pressed while the runner is still in the air: the roll replaces the jump on the next frame
    // without waiting for a landing.
    Key(KeyCode::DownArrow);
    Frames(1);
    EXPECT_EQ(runner->playerStatus, AniStatus::Roll);
}

}  // namespace
