// The park's rules on the record's level lists and its cost tables: progress,
// unlocking at exactly level 5 everywhere, missing entries, the level-up hint,
// and the table rows (level 5 is the end, a short or missing table has no row).
#include <gtest/gtest.h>

#include <vector>

#include "park/ParkBuildingInfo.h"
#include "park/ParkController.h"
#include "platform/core/Engine.h"

namespace {

std::vector<ParkBuildingInfo> Rows(int count) {
    std::vector<ParkBuildingInfo> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({i, 100 * (i + 1), 10 * i, i + 1});
    return rows;
}

TEST(ParkRules, ProgressCountsOnlyThePark_sBuildingsAndMissingEntriesAsZero) {
    struct Case {
        std::vector<int> fun, food;
        int park;
        float progress;
    };
    const std::vector<int> all5(10, 5);
    const Case cases[] = {
        {{0, 0, 0, 0, 5}, {}, 0, 5.0f / 40.0f},              // a new player
        {{5, 5, 5, 5, 5}, {5, 5, 5}, 0, 1.0f},               // Park01 complete
        {{5, 5, 5, 5, 5}, {5, 5, 5}, 1, 0.0f},               // nothing of Park02 yet
        {{0, 0, 0, 0, 0, 5, 4}, {0, 0, 0, 3}, 1, 12.0f / 40.0f},
        {{1}, {2}, 0, 3.0f / 40.0f},                         // short lists
        {all5, {5, 5, 5, 5, 5, 5}, 2, 0.0f},                 // Park03 has no buildings
        {all5, {5, 5, 5, 5, 5, 5}, 7, 0.0f},                 // no such park: 0 over 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.park);
        EXPECT_FLOAT_EQ(ParkController::GetParkProgress(c.park, c.fun, c.food), c.progress);
    }
    EXPECT_EQ(ParkController::getCurBuildingCount(0), 40);
    EXPECT_EQ(ParkController::getCurBuildingCount(2), 40);
    EXPECT_EQ(ParkController::getCurBuildingCount(3), 1000);
}

TEST(ParkRules, AParkUnlocksWhenEveryBuildingBeforeItIsAtLevelFive) {
    EXPECT_TRUE(ParkController::IsUnlockPark(0, {}, {}));
    EXPECT_FALSE(ParkController::IsUnlockPark(1, {0, 0, 0, 0, 5}, {}));
    // One building one level short keeps the next park locked.
    EXPECT_FALSE(ParkController::IsUnlockPark(1, {5, 5, 5, 5, 5}, {5, 5, 4}));
    EXPECT_TRUE(ParkController::IsUnlockPark(1, {5, 5, 5, 5, 5}, {5, 5, 5}));
    EXPECT_FALSE(ParkController::IsUnlockPark(2, {5, 5, 5, 5, 5}, {5, 5, 5}));
    EXPECT_FALSE(ParkController::IsUnlockPark(2, {5, 5, 5, 5, 5, 5, 5, 5, 5, 4}, {5, 5, 5, 5, 5, 5}));
    EXPECT_TRUE(ParkController::IsUnlockPark(2, std::vector<int>(10, 5), std::vector<int>(6, 5)));
    EXPECT_FALSE(ParkController::IsUnlockPark(3, std::vector<int>(10, 5), std::vector<int>(6, 5)));
}

TEST(ParkRules, RowsStopAtTheTable_sEndSoLevelFiveHasNone) {
    engine::Engine engine;
    ParkController& parks = ParkController::Instance();
    parks.funBuildingInfoList = Rows(5);
    parks.foodBuildingInfoList = Rows(3);  // a short table
    ASSERT_NE(parks.GetFunBuildingInfo(4), nullptr);
    EXPECT_EQ(parks.GetFunBuildingInfo(4)->goldCost, 500);
    EXPECT_EQ(parks.GetFunBuildingInfo(5), nullptr);
    EXPECT_EQ(parks.GetFunBuildingInfo(-1), nullptr);
    EXPECT_NE(parks.GetFoodBuildingInfo(2), nullptr);
    EXPECT_EQ(parks.GetFoodBuildingInfo(3), nullptr);
}

TEST(ParkRules, TheHintLooksAtEveryBuildingBelowFiveInAnyPark) {
    engine::Engine engine;
    ParkController& parks = ParkController::Instance();
    parks.funBuildingInfoList = Rows(5);  // level l costs 100 (l + 1) gold and 10 l bricks
    parks.foodBuildingInfoList = Rows(5);
    // Level 5 everywhere: nothing to build, whatever the money.
    EXPECT_FALSE(parks.PlaygroundRedPoint({5, 5, 5, 5, 5}, {5, 5, 5}, 1000000, 1000000));
    // A Park02 building at level 0 counts too.
    EXPECT_TRUE(parks.PlaygroundRedPoint({5, 5, 5, 5, 5, 0}, {5, 5, 5}, 100, 0));
    // Gold enough, bricks short.
    EXPECT_FALSE(parks.PlaygroundRedPoint({2}, {}, 300, 19));
    EXPECT_TRUE(parks.PlaygroundRedPoint({2}, {}, 300, 20));
    // A food building alone.
    EXPECT_TRUE(parks.PlaygroundRedPoint({5}, {1}, 200, 10));
}

TEST(ParkRules, CostTablesParseAndABadOneKeepsNothing) {
    std::vector<ParkBuildingInfo> rows;
    ASSERT_TRUE(ParkBuildingInfo::ParseTable(
        R"({"Items": [{"level": 0, "goldCost": 300, "brickCost": 0, "gain": 1}, {"level": 1, "goldCost": 800, "brickCost": 5, "gain": 1}]})",
        rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].goldCost, 800);
    EXPECT_EQ(rows[1].brickCost, 5);
    EXPECT_FALSE(ParkBuildingInfo::ParseTable(R"({"Items": [{"goldCost": "lots"}]})", rows));
    EXPECT_TRUE(rows.empty());
}

}  // namespace
