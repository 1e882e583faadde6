// The run camera: waits at its start until the runner passes z 0, follows at a
// fixed distance with smoothed x and y, does not move when the run is not
// playing, and comes back to the follow pose after a shake.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "run/camera/CameraController.h"

using namespace engine;

namespace {

class CameraControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        camera = Node::Create("Main Camera");
        camera->SetTag("MainCamera");
        target = Node::Create("Runner");
        cc.InitMainCamera();
        cc.target = target;
        cc.OnReset();
    }
    void Late(bool playing, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(1.0 / 30);
            cc.OnLateUpdate(playing);
        }
    }
    Engine engine;
    CameraController& cc = CameraController::Instance();
    Node* camera = nullptr;
    Node* target = nullptr;
};

TEST_F(CameraControllerTest, StaysAtItsStartUntilTheRunnerPassesZeroThenFollows) {
    target->SetPosition({1.8f, 0, -3});
    Late(true, 10);
    EXPECT_EQ(camera->Position(), glm::vec3(0, 3, -5.5f));
    EXPECT_NEAR(camera->EulerAngles().x, 5.0f, 1e-3f);

    target->SetPosition({1.8f, 0, 10});
    Late(true);
    EXPECT_FLOAT_EQ(camera->Position().z, 10 - 5.5f);               // fixed distance behind
    EXPECT_NEAR(camera->Position().x, 1.8f * 5.0f / 30.0f, 1e-4f);  // smoothed sideways
    Late(true, 60);
    EXPECT_NEAR(camera->Position().x, 1.8f, 1e-3f);
    EXPECT_NEAR(camera->Position().y, 3.0f, 1e-3f);
}

TEST_F(CameraControllerTest, AFinishedRunLeavesTheCameraWhereItIs) {
    target->SetPosition({0, 0, 20});
    Late(true);
    glm::vec3 before = camera->Position();
    target->SetPosition({0, 0, 40});
    Late(false, 5);
    EXPECT_EQ(camera->Position(), before);
}

TEST_F(CameraControllerTest, ShakeEndsOnTheFollowPoseAndFollowingResumes) {
    target->SetPosition({-1.8f, 0.5f, 30});
    cc.ShakeCamera();
    EXPECT_TRUE(cc.shake);
    for (int i = 0; i < 3; ++i) {
        Late(true);
        glm::vec3 p = camera->Position();
        EXPECT_NEAR(p.x, -1.8f, 0.05f + 1e-5f);
        EXPECT_NEAR(p.y, 3.5f, 0.05f + 1e-5f);
        EXPECT_FLOAT_EQ(p.z, 24.5f);
    }
    Late(true, 10);  // 0.2 s of smoothed frame time has passed
    EXPECT_FALSE(cc.shake);
    EXPECT_EQ(cc.parkourStartPos, glm::vec3(-1.8f, 3.5f, 24.5f));
    target->SetPosition({-1.8f, 0.5f, 31});
    Late(true);
    EXPECT_FLOAT_EQ(camera->Position().z, 25.5f);  // following again
}

TEST_F(CameraControllerTest, AdjustAfterReviveSetsTheHeightOnly) {
    camera->SetPosition({1, 7, 12});
    cc.AdjustCamera();
    EXPECT_EQ(camera->Position(), glm::vec3(1, 3, 12));
}

}  // namespace

// --- the race's views -----------------------------------------------------------

// The move to the race's start beside the countdown: from the race-ready pose
// to the follow pose in one second at any display rate, never overshooting,
// the names turned every frame and once at the end.
class RaceCameraTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        camera = Node::Create("Main Camera");
        camera->SetTag("MainCamera");
        cc.InitMainCamera();
    }
    Engine engine;
    CameraController& cc = CameraController::Instance();
    Node* camera = nullptr;
};

TEST_P(RaceCameraTest, MovesFromTheReadyPoseToTheFollowPoseInOneSecond) {
    const int fps = GetParam();
    cc.OnResetRace();
    EXPECT_EQ(camera->Position(), glm::vec3(3, 1.5f, 3));
    EXPECT_NEAR(std::fabs(glm::dot(camera->Rotation(), QuatFromEuler({12, 225, 0}))), 1.0f, 1e-5f);
    const glm::vec3 from = camera->Position(), to(0, 3, -5.5f);
    const float whole = glm::length(to - from);
    int steps = 0, arrived = 0;
    cc.MoveToRaceStart([&] { ++steps; }, [&] { ++arrived; });
    EXPECT_TRUE(cc.IsMovingToRaceStart());
    float last = whole;
    // Half a second in: about half the way, and every frame closer than the one before.
    for (int i = 0; i < fps / 2; ++i) {
        engine.RunFrame(1.0 / fps);
        const float left = glm::length(to - camera->Position());
        EXPECT_LT(left, last);
        last = left;
    }
    EXPECT_NEAR(last, whole * 0.5f, whole / static_cast<float>(fps) + 1e-3f);
    EXPECT_EQ(arrived, 0);
    // A frame short of the second it is still on its way.
    for (int i = fps / 2; i < fps - 1; ++i) engine.RunFrame(1.0 / fps);
    EXPECT_EQ(arrived, 0);
    EXPECT_GT(glm::length(to - camera->Position()), 0.0f);
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / fps);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(cc.IsMovingToRaceStart());
    EXPECT_EQ(camera->Position(), to);
    EXPECT_NEAR(std::fabs(glm::dot(camera->Rotation(), QuatFromEuler({5, 0, 0}))), 1.0f, 1e-6f);
    // One turn of the names a frame (the first as the move starts).
    EXPECT_GE(steps, fps - 1);
    EXPECT_LE(steps, fps + 2);
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, RaceCameraTest, ::testing::Values(30, 60, 144));

TEST_F(CameraControllerTest, ARaceResetEndsAMoveAndAShakeAndWaitsAtTheReadyPose) {
    target->SetPosition({0, 0, 10});
    cc.ShakeCamera();
    int arrived = 0;
    cc.MoveToRaceStart(nullptr, [&] { ++arrived; });
    cc.OnResetRace();
    EXPECT_FALSE(cc.shake);
    EXPECT_FALSE(cc.IsMovingToRaceStart());
    for (int i = 0; i < 40; ++i) engine.RunFrame(1.0 / 30);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(camera->Position(), glm::vec3(3, 1.5f, 3));
}
