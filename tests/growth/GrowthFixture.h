#pragma once
// A booted-enough game for the growth tests: the engine with the game's
// components and the shipped assets, a manager, a new player's record applied
// to the equipment and pet controllers, and the server clock set.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "tests/harness/TempFolder.h"
#include "tests/run/runner/RunnerFixture.h"

inline DateTime GrowthAt(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    DateTime t{};
    EXPECT_TRUE(TimeController::MakeDateTime(y, mo, d, h, mi, s, t));
    return t;
}

class GrowthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::SetDataPath(folder.Path().string());
        runner_test::PrepareEngine(engine);
        gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = "u1";
        UserController::Instance().SetNetDataSink([](const std::string&) {});
        ASSERT_TRUE(UserController::Instance().InitUserData(""));
        TimeController::Instance().InitTime(GrowthAt(2026, 3, 5, 23, 59, 0));
        gm->InitRoleData();
    }
    UserController& users() { return UserController::Instance(); }

    engine::test::TempFolder folder;
    engine::Engine engine;
    GameManager* gm = nullptr;
};
