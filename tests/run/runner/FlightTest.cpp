// Flight: clearing ahead, the climb to 5, the last-second descent, the end with
// its cloud sent away, a second pickup restarting it all with a second cloud,
// and the camera holding its height over a flying runner.
#include "tests/run/runner/RunnerFixture.h"

using namespace runner_test;

namespace {

class FlightTest : public RunnerTest {
  protected:
    bool CloudEnding(engine::Animator* cloud) { return cloud && cloud->GetBool("FlyEnd"); }
};

TEST_F(FlightTest, AFlightClimbsHoldsSinksAndEnds) {
    StartRunPastStart();
    const float z = player->Position().z;
    runner->Fly(3.0f);
    ASSERT_GE(track.calls.size(), 2u);
    EXPECT_EQ(track.calls[0], "Clear25");
    EXPECT_FLOAT_EQ(track.clearZ[0], z);
    EXPECT_EQ(track.Count("HighGold+"), 1);
    EXPECT_TRUE(runner->isFly);
    EXPECT_EQ(runner->playerStatus, AniStatus::FlyStart);
    engine::Animator* cloud = runner->cloudAniamtor.Get();
    ASSERT_NE(cloud, nullptr) << "Pattern/Cloud did not load";
    EXPECT_EQ(cloud->GetNode()->Parent(), player);

    Frames(32);
    EXPECT_NEAR(player->Position().y, 5.0f, 0.2f) << "one second of climbing at 5 units/s";
    Frames(25);
    EXPECT_NEAR(player->Position().y, 5.0f, 0.2f) << "holds its height";
    EXPECT_EQ(track.Count("Clear25"), 1);
    Frames(8);  // into the last second
    EXPECT_EQ(track.Count("Clear25"), 2) << "the way ahead is cleared once more";
    EXPECT_LT(player->Position().y, 4.8f);
    EXPECT_TRUE(runner->isFly);

    ASSERT_TRUE(FramesUntil([&] { return !runner->isFly; }, 40));
    EXPECT_EQ(runner->playerStatus, AniStatus::FlyEnd);
    EXPECT_EQ(track.Count("HighGold-"), 1);
    EXPECT_TRUE(CloudEnding(cloud));
    EXPECT_EQ(track.Count("Clear25"), 2);
    // Down and running again; the cloud goes away by itself.
    EXPECT_TRUE(FramesUntil([&] { return runner->playerStatus == AniStatus::Run; }, 60));
    EXPECT_LT(player->Position().y, 0.05f);
    EXPECT_TRUE(FramesUntil([&] { return !cloud->GetNode()->ActiveSelf(); }, 60));
    EXPECT_EQ(runner->CloudCount(), 1u) << "kept until the next reset";
}

TEST_F(FlightTest, ASecondFlightRestartsTheClimbWithASecondCloud) {
    StartRunPastStart();
    runner->Fly(2.5f);
    engine::Animator* first = runner->cloudAniamtor.Get();
    Frames(60);  // in the descent of the first flight
    const float sinking = player->Position().y;
    ASSERT_LT(sinking, 4.8f);
    runner->Fly(2.5f);
    EXPECT_NEAR(runner->TimeFly, 2.5f - 1.0f / 30.0f, 1e-4f);
    EXPECT_EQ(track.Count("Clear25"), 3);
    engine::Animator* second = runner->cloudAniamtor.Get();
    EXPECT_NE(first, second);
    EXPECT_EQ(runner->CloudCount(), 2u);
    Frames(10);
    EXPECT_GT(player->Position().y, sinking + 1.0f) << "climbing again";
    Frames(30);
    EXPECT_EQ(track.Count("Clear25"), 3) << "its own last second is still to come";
    ASSERT_TRUE(FramesUntil([&] { return !runner->isFly; }, 60));
    EXPECT_EQ(track.Count("Clear25"), 4);
    EXPECT_EQ(track.Count("HighGold-"), 1) << "the first flight ended only once, with the second";
    EXPECT_TRUE(CloudEnding(first));
    EXPECT_TRUE(CloudEnding(second));
}

TEST_F(FlightTest, TheNextResetPutsTheCloudsAwayForTheNextFlights) {
    StartRunPastStart();
    runner->Fly(2.0f);
    engine::Ref<Node> cloud = runner->cloudAniamtor->GetNode();
    Frames(10);
    gm->OnReset();
    Frames(1);
    ASSERT_TRUE(cloud) << "clouds are pooled, not destroyed";
    EXPECT_FALSE(cloud->ActiveSelf());
    EXPECT_EQ(runner->CloudCount(), 0u);
    EXPECT_EQ(runner->cloudAniamtor.Get(), nullptr);
    // The next flight takes a pooled cloud again: no node is made.
    const uint64_t made = engine.NodesCreated();
    runner->Fly(2.0f);
    EXPECT_EQ(engine.NodesCreated(), made);
    EXPECT_TRUE(runner->cloudAniamtor->GetNode()->ActiveSelf());
    EXPECT_EQ(track.Count("HighGold-"), 1) << "from the reset; the stopped flight never ends";
}

TEST_F(FlightTest, TheCameraHoldsItsHeightOverAFlyingRunner) {
    StartRunPastStart();
    Frames(30);
    Node* camera = CameraController::Instance().MainCamera();
    ASSERT_NEAR(camera->Position().y - player->Position().y, 3.0f, 0.05f);
    runner->Fly(4.0f);
    Frames(20);
    // Climbing under a camera that holds still until it is only 1.75 above the runner.
    EXPECT_NEAR(camera->Position().y - player->Position().y, 1.75f, 1e-3f);
}

}  // namespace
