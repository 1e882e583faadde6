/*
 * Sets up the economy without booting the whole game: tests act through the manager and the
 * controller singletons, then read the record, tips and shown. The data path is set before the
 * manager and controllers are first used, and the user id before the record is made. StartGame
 * makes no record itself, so calling it alone leaves that step to the caller.
 */
#pragma once
// A player with a fresh record in a throw-away data folder, the server clock set,
// and the economy controllers' tips and reward frames caught instead of shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "economy/MissionController.h"
#include "economy/ShopController.h"
#include "economy/WelfareController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Json.h"
#include "platform/data/PlayerPrefs.h"
#include "tests/harness/TempFolder.h"

namespace economy_test {

// EXPECT is used because ASSERT can't be used in a function that returns a value; an invalid date
// fails the test but still returns t.
inline DateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    DateTime t{};
    EXPECT_TRUE(TimeController::MakeDateTime(y, mo, d, h, mi, s, t)) << y << "-" << mo << "-" << d;
    return t;
}

// One call of a showReward hook; rewards paid out together stay together in one entry.
struct Shown {
    std::vector<Reward> rewards;
    BoxType type = BoxType::None;
};

class EconomyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::SetDataPath(folder.Path().string());
        StartGame();
        ASSERT_TRUE(UserController::Instance().InitUserData(""));
    }

    // The game as it is after a start: the manager, the player, the hooks.
    void StartGame() {
        gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = "u1";
        UserController::Instance().SetNetDataSink([](const std::string&) {});
        SetClock(At(2026, 3, 5, 12));
        shop = &ShopController::Instance();
        missions = &MissionController::Instance();
        welfare = &WelfareController::Instance();
        // The hooks hold this fixture's address, so they may only be called while it lives. Calls
        // are appended in order and nothing here clears them.
        auto show = [this](const std::vector<Reward>& r, BoxType type) { shown.push_back(Shown{r, type}); };
        shop->showTip = [this](const std::string& key) { tips.push_back(key); };
        shop->showReward = show;
        missions->showReward = show;
        welfare->showReward = show;
    }

    void SetClock(DateTime t) { TimeController::Instance().InitTime(t); }
    // Counts on from the clock's present reading: 600 seconds from 23:50 lands on the next day.
    void Advance(long long seconds) {
        TimeController& c = TimeController::Instance();
        c.InitTime(c.GetTime(false) + std::chrono::seconds{seconds});
    }
    UserInfo& Record() { return UserController::Instance().userInfo; }
    // Writes straight to the record, past the manager's setters, so a starting balance isn't
    // counted as spending.
    void SetDiamonds(int v) { Record().totalDiamond = v; }
    void SetGold(int v) { Record().totalGold = v; }

    // Declared before engine and so destroyed after it: the folder outlives the engine that uses
    // it.
    engine::test::TempFolder folder;
    engine::Engine engine;
    GameManager* gm = nullptr;
    ShopController* shop = nullptr;
    MissionController* missions = nullptr;
    WelfareController* welfare = nullptr;
    std::vector<std::string> tips;
    std::vector<Shown> shown;
};

}  // namespace economy_test
