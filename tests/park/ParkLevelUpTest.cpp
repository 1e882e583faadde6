// The level-up transactions: with exactly the row's gold and bricks they leave
// 0 of both, raise the building's level and its coefficient by the row's gain
// and save the record once; short of either, at level 5 or without a table row
// they change nothing and save nothing.
#include <gtest/gtest.h>

#include "park/ParkController.h"
#include "platform/data/Json.h"
#include "tests/data/UserFixture.h"

namespace {

class ParkLevelUp : public UserFixture {
  protected:
    void SetUp() override {
        UserFixture::SetUp();
        ASSERT_TRUE(users->InitUserData(""));  // a new player: fun levels 0, 0, 0, 0, 5
        ParkController& parks = ParkController::Instance();
        parks.funBuildingInfoList.clear();
        parks.foodBuildingInfoList.clear();
        for (int i = 0; i < 5; ++i) {
            parks.funBuildingInfoList.push_back({i, 100 * (i + 1), i == 0 ? 0 : 5 * i, i + 1});
            parks.foodBuildingInfoList.push_back({i, 50 * (i + 1), 2 * i, 2});
        }
        gm->onCoefficientChanged.Add([this] { ++coefficientEvents; });
        gm->onFunBuildingLevelUp.Add([this](int i) { funEvents.push_back(i); });
        gm->onFoodBuildingLevelUp.Add([this](int i) { foodEvents.push_back(i); });
        posts.clear();
    }
    void Give(int gold, int bricks) {
        users->userInfo.totalGold = gold;
        users->userInfo.totalBrick = bricks;
    }
    int coefficientEvents = 0;
    std::vector<int> funEvents, foodEvents;
};

TEST_F(ParkLevelUp, ExactlyThePriceLeavesNothingAndSavesOnce) {
    users->userInfo.funBuildingCurLevel = {2};
    Give(300, 10);  // row 2: 300 gold, 10 bricks, gain 3
    const auto counter = users->userInfo.checkID;
    ASSERT_TRUE(gm->FunBuildingLevelUp(0));
    EXPECT_EQ(gm->TotalGold(), 0);
    EXPECT_EQ(gm->TotalBrick(), 0);
    EXPECT_EQ(gm->GetFunBuildingLevel(0), 3);
    EXPECT_EQ(gm->ScoreCoefficient(), 3);
    EXPECT_EQ(gm->GoldCoefficient(), 0);
    EXPECT_EQ(users->userInfo.checkID, counter + 1) << "one level-up, one save";
    EXPECT_EQ(posts.size(), 1u);
    // The saved text is the whole change.
    UserInfo saved;
    ASSERT_TRUE(engine::FromJson(LocalCopy(), saved));
    EXPECT_EQ(saved.totalGold, 0);
    EXPECT_EQ(saved.funBuildingCurLevel[0], 3);
    EXPECT_EQ(saved.scoreCoefficient, 3);
    EXPECT_EQ(coefficientEvents, 1);
    EXPECT_EQ(funEvents, std::vector<int>{0});
}

TEST_F(ParkLevelUp, FoodRaisesTheGoldCoefficientAndAMissingEntryStartsAtZero) {
    ASSERT_TRUE(users->userInfo.foodBuildingCurLevel.empty());
    Give(1000, 0);
    ASSERT_TRUE(gm->FoodBuildingLevelUp(4));  // row 0: 50 gold, no bricks, gain 2
    EXPECT_EQ(users->userInfo.foodBuildingCurLevel, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(gm->GoldCoefficient(), 2);
    EXPECT_EQ(gm->ScoreCoefficient(), 0);
    EXPECT_EQ(gm->TotalGold(), 950);
    EXPECT_EQ(foodEvents, std::vector<int>{4});
}

TEST_F(ParkLevelUp, ShortOfGoldOrBricksNothingChanges) {
    struct Case {
        int gold, bricks;
    };
    users->userInfo.funBuildingCurLevel = {1};  // row 1: 200 gold, 5 bricks
    for (Case c : {Case{199, 5}, Case{200, 4}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.gold) + " gold, " + std::to_string(c.bricks) + " bricks");
        Give(c.gold, c.bricks);
        EXPECT_FALSE(gm->FunBuildingLevelUp(0));
        EXPECT_EQ(gm->TotalGold(), c.gold);
        EXPECT_EQ(gm->TotalBrick(), c.bricks);
        EXPECT_EQ(gm->GetFunBuildingLevel(0), 1);
    }
    EXPECT_EQ(gm->ScoreCoefficient(), 0);
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(coefficientEvents, 0);
}

TEST_F(ParkLevelUp, LevelFiveAndAShortTableHaveNoStep) {
    Give(100000, 1000);
    // Fun building 4 is at level 5 for a new player: no row 5.
    EXPECT_FALSE(gm->FunBuildingLevelUp(4));
    EXPECT_EQ(gm->GetFunBuildingLevel(4), 5);
    // A table of two rows stops at level 2.
    ParkController::Instance().foodBuildingInfoList.resize(2);
    EXPECT_TRUE(gm->FoodBuildingLevelUp(0));
    EXPECT_TRUE(gm->FoodBuildingLevelUp(0));
    EXPECT_FALSE(gm->FoodBuildingLevelUp(0));
    EXPECT_EQ(gm->GetFoodBuildingLevel(0), 2);
    // No table at all.
    ParkController::Instance().funBuildingInfoList.clear();
    EXPECT_FALSE(gm->FunBuildingLevelUp(0));
    EXPECT_EQ(gm->TotalGold(), 100000 - 50 - 100);
}

TEST_F(ParkLevelUp, FiveStepsRaiseTheCoefficientOncePerLevel) {
    Give(100000, 1000);
    for (int i = 0; i < 6; ++i)
        gm->FunBuildingLevelUp(1);  // the sixth has no row
    EXPECT_EQ(gm->GetFunBuildingLevel(1), 5);
    EXPECT_EQ(gm->ScoreCoefficient(), 1 + 2 + 3 + 4 + 5);
    EXPECT_EQ(gm->TotalGold(), 100000 - (100 + 200 + 300 + 400 + 500));
    EXPECT_EQ(gm->TotalBrick(), 1000 - (0 + 5 + 10 + 15 + 20));
    EXPECT_EQ(coefficientEvents, 5);
    EXPECT_EQ(posts.size(), 5u);
}

}  // namespace
