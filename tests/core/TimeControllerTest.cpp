// The server clock: set from the server's text, advanced by game time with the
// remainder of each second carried over, the minimum value until set, and the
// day-stamp rule of the daily counters across day, month and year ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/PlayerPrefs.h"
#include "tests/harness/TempFolder.h"

using namespace engine;

namespace {

DateTime At(int y, int mo, int d, int h, int mi, int s) {
    DateTime t;
    EXPECT_TRUE(TimeController::MakeDateTime(y, mo, d, h, mi, s, t));
    return t;
}

class TimeControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::SetDataPath(folder.Path().string());
        gm = Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = "u7";
    }
    engine::test::TempFolder folder;
    Engine engine;
    GameManager* gm = nullptr;
    TimeController& clock = TimeController::Instance();
};

TEST_F(TimeControllerTest, ANeverSetClockReadsTheMinimumAndStandsStill) {
    EXPECT_FALSE(clock.IsSet());
    for (int i = 0; i < 100; ++i)
        clock.UpdateClock(0.5);
    EXPECT_EQ(clock.GetTime(false), TimeController::MinValue());
    EXPECT_EQ(clock.GetTimeList(false), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(TimeController::FormatDate(clock.GetTime(false)), "00010101");
    // Daily counters still work by that date; the login sets the clock before any run.
    EXPECT_FALSE(clock.CheckDate("TodayGold"));
    EXPECT_TRUE(clock.CheckDate("TodayGold"));
    EXPECT_EQ(PlayerPrefs::GetString("CheckDate_TodayGoldu7"), "00010101");
}

TEST_F(TimeControllerTest, TheServerTextSetsTheClockOnlyWhenItIsAValidDateAndTime) {
    EXPECT_TRUE(clock.InitTime({"2024", "02", "29", "23", "59", "59", "ignored"}));
    EXPECT_EQ(clock.GetTime(false), At(2024, 2, 29, 23, 59, 59));
    const std::vector<std::vector<std::string>> refused = {
        {"2024", "02", "29"},                    // a date alone
        {"2023", "02", "29", "10", "00", "00"},  // 29 February of a common year
        {"2024", "13", "01", "10", "00", "00"},
        {"2024", "04", "31", "10", "00", "00"},
        {"2024", "01", "01", "24", "00", "00"},
        {"2024", "01", "01", "10", "60", "00"},
        {"2024", "01", "01", "10", "00", "1a"},
        {"2024", "01", "", "10", "00", "00"},
        {"0", "01", "01", "10", "00", "00"},
    };
    for (const auto& parts : refused) {
        EXPECT_FALSE(clock.InitTime(parts)) << parts.size() << " " << parts[0] << "-" << parts[1];
        EXPECT_EQ(clock.GetTime(false), At(2024, 2, 29, 23, 59, 59));
    }
}

TEST_F(TimeControllerTest, TheClockCrossesDayMonthAndYearEnds) {
    struct Case {
        DateTime before;
        DateTime after;
    };
    const std::vector<Case> cases = {
        {At(2024, 1, 31, 23, 59, 59), At(2024, 2, 1, 0, 0, 0)},
        {At(2023, 12, 31, 23, 59, 59), At(2024, 1, 1, 0, 0, 0)},
        {At(2024, 2, 28, 23, 59, 59), At(2024, 2, 29, 0, 0, 0)},
        {At(2024, 2, 29, 23, 59, 59), At(2024, 3, 1, 0, 0, 0)},
        {At(2023, 2, 28, 23, 59, 59), At(2023, 3, 1, 0, 0, 0)},
        {At(2100, 2, 28, 23, 59, 59), At(2100, 3, 1, 0, 0, 0)},  // a century is a common year
        {At(2024, 4, 30, 23, 59, 59), At(2024, 5, 1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        clock.InitTime(c.before);
        const std::string name = "Counter" + TimeController::FormatDate(c.before);
        EXPECT_FALSE(clock.CheckDate(name));
        EXPECT_TRUE(clock.CheckDate(name));
        for (int i = 0; i < 29; ++i)
            clock.UpdateClock(1.0 / 30);
        EXPECT_EQ(clock.GetTime(false), c.before) << "not yet a whole second";
        clock.UpdateClock(1.0 / 30 + 1e-9);
        EXPECT_EQ(clock.GetTime(false), c.after) << TimeController::FormatDate(c.before);
        EXPECT_EQ(clock.GetTime(true), c.after);
        // The first check of the new day is false, every later one true.
        EXPECT_FALSE(clock.CheckDate(name));
        EXPECT_TRUE(clock.CheckDate(name));
        EXPECT_TRUE(clock.CheckDate(name));
    }
}

TEST_F(TimeControllerTest, TheClockKeepsPaceWithGameTime) {
    // Three hours of frames of uneven length: the clock may lag by less than a
    // second, never by the frames on which it ticks.
    clock.InitTime(At(2024, 3, 5, 21, 0, 0));
    double total = 0;
    for (int i = 0; i < 3 * 3600 * 30; ++i) {
        const double dt = (i % 3 == 0) ? 0.05 : 0.025;
        clock.UpdateClock(dt);
        total += dt;
    }
    const auto elapsed = (clock.GetTime(false) - At(2024, 3, 5, 21, 0, 0)).count();
    EXPECT_NEAR(static_cast<double>(elapsed), total, 1.0);
    EXPECT_GE(clock.oneSecond, 0.0);
    EXPECT_LT(clock.oneSecond, 1.0);
    // A long frame ticks every whole second it holds.
    clock.UpdateClock(2.5);
    EXPECT_EQ((clock.GetTime(false) - At(2024, 3, 5, 21, 0, 0)).count(), elapsed + 2);
}

TEST_F(TimeControllerTest, TheManagerAdvancesTheClockOnGameTimeOnly) {
    gm->InitTime(At(2024, 3, 5, 14, 3, 9));
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 60 * 30; ++i)
        engine.RunFrame(1.0 / 30);
    EXPECT_EQ(gm->GetTime(false), At(2024, 3, 5, 14, 3, 9));  // a minute paused: a minute behind
    EXPECT_EQ(clock.GetTimeList(true), (std::vector<int>{2024, 3, 5}));
    EXPECT_EQ(clock.GetTimeList(false), (std::vector<int>{2024, 3, 5, 14, 3, 9}));
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 60 * 30 + 2; ++i)
        engine.RunFrame(1.0 / 30);
    EXPECT_EQ(gm->GetTime(false), At(2024, 3, 5, 14, 4, 9));
    EXPECT_EQ(clock.GetTimeList(true), (std::vector<int>{2024, 3, 5}));
    EXPECT_EQ(clock.GetTimeList(false), (std::vector<int>{2024, 3, 5, 14, 4, 9}));
    EXPECT_EQ(gm->GetTime(true), At(2024, 3, 5, 0, 0, 0));
}

TEST_F(TimeControllerTest, DailyCountersResetOnANewDayEachOnItsOwn) {
    clock.InitTime(At(2024, 1, 31, 12, 0, 0));
    clock.AddDailyInt("TodayGold", "TodayGoldu7", 500);
    clock.AddDailyInt("TodayEndless", "TodayEndlessu7", 2);
    EXPECT_EQ(clock.GetDailyInt("TodayGold", "TodayGoldu7"), 500);
    clock.AddDailyFloat("TodayDistance", "TodayDistanceu7", 120.5f);
    clock.AddDailyFloat("TodayDistance", "TodayDistanceu7", 10.0f);
    EXPECT_FLOAT_EQ(clock.GetDailyFloat("TodayDistance", "TodayDistanceu7"), 130.5f);

    clock.InitTime(At(2024, 2, 1, 0, 0, 1));
    EXPECT_EQ(clock.GetDailyInt("TodayGold", "TodayGoldu7"), 0);  // yesterday's 500 is gone
    EXPECT_EQ(PlayerPrefs::GetInt("TodayGoldu7"), 0);
    clock.AddDailyInt("TodayGold", "TodayGoldu7", 30);
    EXPECT_EQ(clock.GetDailyInt("TodayGold", "TodayGoldu7"), 30);
    // Resetting one counter leaves the other's day stamp as it was.
    EXPECT_EQ(PlayerPrefs::GetString("CheckDate_TodayEndlessu7"), "20240131");
    clock.AddDailyInt("TodayEndless", "TodayEndlessu7", 1);
    EXPECT_EQ(clock.GetDailyInt("TodayEndless", "TodayEndlessu7"), 1);  // the amount alone
    EXPECT_EQ(clock.GetDailyInt("TodayMissionCompleteReward", "Flagu7", -1), -1);
    EXPECT_FLOAT_EQ(clock.GetDailyFloat("TodayDistance", "TodayDistanceu7"), 0.0f);
}

}  // namespace
