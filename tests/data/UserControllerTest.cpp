// The player record: the new player's record and its JSON form, the counters of
// the first saves, list growth, the adding setters, the best score, month-card
// dates, equipment slots, rewards over the whole id space, saturation, and the
// migration of an old installation's keys.
#include <climits>
#include <string>
#include <vector>

#include "data/UserInfo.h"
#include "platform/data/Json.h"
#include "tests/data/UserFixture.h"

using namespace engine;

namespace {

// The new player's record as the server first receives it, key for key.
constexpr const char* kNewPlayerPost =
    R"({"checkID":2,"totalGold":0,"totalDiamond":0,"totalBrick":0,"highestScore":0,"scoreCoefficient":0,)"
    R"("goldCoefficient":0,"monthCardBuyTime":[],"monthCardReceiveTime":[],"totalSkillClip":[],)"
    R"("totalPetClip":[],"totalPropsCount":[],"funBuildingCurLevel":[0,0,0,0,5],"foodBuildingCurLevel":[],)"
    R"("curEquipData":[)"
    R"({"equipID":100,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true},)"
    R"({"equipID":200,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true},)"
    R"({"equipID":300,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true},)"
    R"({"equipID":400,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true},)"
    R"({"equipID":500,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true},)"
    R"({"equipID":600,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true}],"curPetData":[]})";

using UserControllerTest = UserFixture;

TEST_F(UserControllerTest, ANewPlayerGetsTheStarterRecordAndTheServerCounterTwo) {
    auto& info = Capture(spdlog::level::info);
    ASSERT_TRUE(users->InitUserData(""));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], kNewPlayerPost);
    // Memory and the local copy hold the text the server got, counter 2, so the
    // next change cannot reuse that counter with other content.
    EXPECT_EQ(users->userInfo.checkID, 2u);
    EXPECT_EQ(LocalCopy(), posts[0]);
    UserInfo local;
    ASSERT_TRUE(FromJson(LocalCopy(), local));
    EXPECT_EQ(local, users->userInfo);
    EXPECT_EQ(users->userInfo.funBuildingCurLevel, (std::vector<int>{0, 0, 0, 0, 5}));
    EXPECT_NE(std::find(info.begin(), info.end(), "第一次登录 本地实例化"), info.end());

    // The next changes post counters 3 and 4: each change its own post.
    users->SetTotalGold(10);
    users->SetTotalDiamond(4);
    ASSERT_EQ(posts.size(), 3u);
    UserInfo second, third;
    ASSERT_TRUE(FromJson(posts[1], second));
    ASSERT_TRUE(FromJson(posts[2], third));
    EXPECT_EQ(second.checkID, 3u);
    EXPECT_EQ(third.checkID, 4u);
    EXPECT_EQ(third.totalDiamond, 4);
    EXPECT_EQ(LocalCopy(), posts[2]);
}

TEST_F(UserControllerTest, AServerRecordIsUsedAsItIsAndMirroredLocally) {
    const std::string text =
        R"({"checkID":41,"totalGold":1200,"highestScore":900,"curPetData":[{"id":3,"unlock":true,"curSkillLevelList":[1,2]}]})";
    ASSERT_TRUE(users->InitUserData(text));
    EXPECT_TRUE(posts.empty());  // a login with a current record posts nothing
    EXPECT_EQ(LocalCopy(), text);
    EXPECT_EQ(users->userInfo.checkID, 41u);
    EXPECT_EQ(users->TotalGold(), 1200);
    // Missing fields keep the empty values; a short skill list gets its five levels.
    EXPECT_TRUE(users->userInfo.curEquipData.empty());
    EXPECT_EQ(users->userInfo.curPetData[0].curSkillLevelList, (std::vector<int>{1, 2, 0, 0, 0}));
    users->SetCurPetLevel(3, 4, 7);
    EXPECT_EQ(users->userInfo.curPetData[0].curSkillLevelList[4], 7);
    UserInfo saved;
    ASSERT_TRUE(FromJson(posts.back(), saved));
    EXPECT_EQ(saved.checkID, 42u);
}

TEST_F(UserControllerTest, ReadingAnEntryGrowsItsListWithZeros) {
    users->InitUserData(R"({"checkID":1})");
    EXPECT_EQ(users->GetTotalSkillClip(3), 0);
    EXPECT_EQ(users->userInfo.totalSkillClip, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(users->GetFoodBuildingCurLevel(1), 0);
    EXPECT_EQ(users->userInfo.foodBuildingCurLevel.size(), 2u);
    EXPECT_EQ(users->GetTotalPetClip(11), 0);
    EXPECT_EQ(users->userInfo.totalPetClip.size(), 12u);
    EXPECT_TRUE(posts.empty());  // reads change memory only; the zeros go out with the next save
    // Ids no list may have are refused without growing anything.
    EXPECT_EQ(users->GetTotalPropCount(-1), 0);
    EXPECT_EQ(users->GetTotalPropCount(1 << 30), 0);
    EXPECT_TRUE(users->userInfo.totalPropsCount.empty());
    users->SetTotalPropCount(-1, 5);
    EXPECT_TRUE(posts.empty());
}

TEST_F(UserControllerTest, AddingSettersAddAndSaveAndMayGoToMinusOne) {
    users->InitUserData(R"({"checkID":1,"totalPropsCount":[0,0,1]})");
    users->SetTotalPropCount(2, -1);
    EXPECT_EQ(users->GetTotalPropCount(2), 0);
    users->SetTotalPropCount(2, -1);
    EXPECT_EQ(users->GetTotalPropCount(2), -1);  // callers check before spending
    users->SetTotalSkillClip(4, 30);
    users->SetTotalSkillClip(4, 12);
    EXPECT_EQ(users->GetTotalSkillClip(4), 42);
    users->SetFunBuildingCurLevel(2, false);
    EXPECT_EQ(posts.size(), 4u);
    users->SetFunBuildingCurLevel(2, true);
    users->SetFoodBuildingCurLevel(0);
    EXPECT_EQ(posts.size(), 6u);
    EXPECT_EQ(users->GetFunBuildingAllLevel(), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(&users->GetFoodBuildingAllLevel(), &users->userInfo.foodBuildingCurLevel);
}

TEST_F(UserControllerTest, TheBestScoreOnlyRisesAndIsSavedWhenItDoes) {
    users->InitUserData(R"({"checkID":1,"highestScore":500})");
    users->SetHighestScore(499);
    users->SetHighestScore(500);
    EXPECT_EQ(users->HighestScore(), 500);
    EXPECT_TRUE(posts.empty());
    users->SetHighestScore(501);
    EXPECT_EQ(users->HighestScore(), 501);
    ASSERT_EQ(posts.size(), 1u);  // a run that changes nothing else keeps its best score
    UserInfo saved;
    ASSERT_TRUE(FromJson(LocalCopy(), saved));
    EXPECT_EQ(saved.highestScore, 501);
}

TEST_F(UserControllerTest, MonthCardDatesNeedThreeEntries) {
    users->InitUserData(R"({"checkID":1,"monthCardBuyTime":[2024,5]})");
    EXPECT_EQ(users->MonthCardBuyTime(), nullptr);
    EXPECT_EQ(users->MonthCardReceiveTime(), nullptr);
    users->SetMonthCardBuyTime({2024, 6});
    users->SetMonthCardReceiveTime({});
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(users->userInfo.monthCardBuyTime, (std::vector<int>{2024, 5}));
    users->SetMonthCardBuyTime({2024, 6, 1});
    users->SetMonthCardReceiveTime({2024, 6, 2});
    ASSERT_NE(users->MonthCardBuyTime(), nullptr);
    EXPECT_EQ(*users->MonthCardBuyTime(), (std::vector<int>{2024, 6, 1}));
    EXPECT_EQ(*users->MonthCardReceiveTime(), (std::vector<int>{2024, 6, 2}));
    EXPECT_EQ(posts.size(), 2u);
}

TEST_F(UserControllerTest, WearingTakesOffOnlyThePieceOfTheSameSlot) {
    users->InitUserData(R"({"checkID":1})");
    for (int id : {205, 100, 201, 301})
        users->SetEquipUnlock(id, false);
    EXPECT_TRUE(posts.empty());
    std::vector<int> order;
    for (const CurEquipInfo& e : users->GetAllCurEquipInfo())
        order.push_back(e.equipID);
    EXPECT_EQ(order, (std::vector<int>{100, 201, 205, 301}));

    auto worn = [&] {
        std::vector<int> ids;
        for (const CurEquipInfo& e : users->GetAllCurEquipInfo())
            if (e.isEquip) ids.push_back(e.equipID);
        return ids;
    };
    users->SetEquipOn(205, false);  // nothing of slot 2 worn: only marks 205
    users->SetEquipOn(100, false);
    EXPECT_EQ(worn(), (std::vector<int>{100, 205}));
    users->SetEquipOn(201, true);
    EXPECT_EQ(worn(), (std::vector<int>{100, 201}));
    EXPECT_EQ(posts.size(), 1u);
    // A piece that is not owned changes nothing: the slot keeps its piece.
    users->SetEquipOn(299, true);
    EXPECT_EQ(worn(), (std::vector<int>{100, 201}));
    // Unlocking an owned piece again makes no second entry.
    users->SetEquipUnlock(201, true);
    EXPECT_EQ(users->GetAllCurEquipInfo().size(), 4u);

    users->SetCurEquipLevel(201, 3, true);
    users->SetCurEquipLevel(201, 2, false);
    EXPECT_EQ(users->GetAllCurEquipInfo()[1].curSkillLevel, 3);
    EXPECT_EQ(users->GetAllCurEquipInfo()[1].curSuitLevel, 2);
    const size_t before = posts.size();
    users->SetCurEquipLevel(999, 3, true);  // not owned: nothing saved
    EXPECT_EQ(posts.size(), before);
}

TEST_F(UserControllerTest, UnlockingAPetPaysItsFragmentsAndKeepsTheListSorted) {
    users->InitUserData(R"({"checkID":1,"totalPetClip":[0,0,0,0,0,50]})");
    users->SetPetUnlock(5, 30);
    users->SetPetUnlock(2, 0);
    EXPECT_EQ(users->GetTotalPetClip(5), 20);
    ASSERT_EQ(users->GetAllCurPetInfo().size(), 2u);
    EXPECT_EQ(users->GetAllCurPetInfo()[0].id, 2);
    EXPECT_EQ(users->GetAllCurPetInfo()[1].curSkillLevelList, (std::vector<int>(5, 0)));
    EXPECT_EQ(posts.size(), 4u);  // the fragments' save, then its own
    auto& warnings = Capture(spdlog::level::warn);
    users->SetCurPetLevel(7, 0, 1);
    users->SetCurPetLevel(5, 5, 1);
    EXPECT_EQ(posts.size(), 4u);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "..........................pet info not exist!");
}

TEST_F(UserControllerTest, RewardsCoverTheWholeIdSpace) {
    users->InitUserData(R"({"checkID":1,"totalGold":100})");
    int goldEvents = 0;
    gm->onGoldChanged.Add([&] { ++goldEvents; });
    struct Case {
        int id;
        int count;
    };
    for (Case c : std::vector<Case>{{0, 50},
                                    {1, 7},
                                    {2, 9},
                                    {3, 1},
                                    {7, 2},
                                    {8, 3},
                                    {9, 3},
                                    {11, 4},
                                    {12, 5},
                                    {99, 5},
                                    {100, 10},
                                    {111, 6},
                                    {112, 1},
                                    {-1, 1},
                                    {1000, 1}})
        users->GetReward(c.id, c.count);
    EXPECT_EQ(users->TotalGold(), 150);
    EXPECT_EQ(goldEvents, 1);  // gold, diamonds and bricks go through the manager
    EXPECT_EQ(users->TotalDiamond(), 7);
    EXPECT_EQ(users->TotalBrick(), 9);
    EXPECT_EQ(users->userInfo.totalSkillClip, (std::vector<int>{1, 0, 0, 0, 2}));
    EXPECT_EQ(users->userInfo.totalPropsCount, (std::vector<int>{3, 3, 0, 4}));
    EXPECT_EQ(users->GetTotalPetClip(0), 10);
    EXPECT_EQ(users->GetTotalPetClip(11), 6);
    EXPECT_EQ(users->userInfo.totalPetClip.size(), 12u);  // 112 and above grant nothing
    EXPECT_EQ(posts.size(), 10u);                         // one save per grant that granted
}

TEST_F(UserControllerTest, CreditsStopAtTheEndOfTheIntRange) {
    users->InitUserData(R"({"checkID":1,"totalGold":2147483600,"totalPropsCount":[-2147483640]})");
    auto& warnings = Capture(spdlog::level::warn);
    users->GetReward(0, 100);
    EXPECT_EQ(users->TotalGold(), INT_MAX);
    users->GetReward(1, INT_MAX);
    users->GetReward(1, INT_MAX);
    EXPECT_EQ(users->TotalDiamond(), INT_MAX);
    users->SetTotalPropCount(0, -100);
    EXPECT_EQ(users->GetTotalPropCount(0), INT_MIN);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(UserController::SaturatingAdd(-5, 3, "x"), -2);
}

TEST_F(UserControllerTest, AnOldRecordMovesTheDeviceKeysToThePlayer) {
    PlayerPrefs::SetFloat("TodayDistance", 812.5f);
    PlayerPrefs::SetInt("SignInDayCount", 4);
    PlayerPrefs::SetString("LastestSignInDate", "20240301");
    PlayerPrefs::SetInt("TodayGold", 0);  // a zero is not copied, but the key still goes
    PlayerPrefs::SetString("CheckDate_TodayDistance", "20240302");
    PlayerPrefs::SetString("CheckDate_TodayGold", "");

    ASSERT_TRUE(users->InitUserData(R"({"totalGold":30})"));
    EXPECT_EQ(PlayerPrefs::GetFloat("TodayDistanceu1"), 812.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("TodayDistance"));
    EXPECT_EQ(PlayerPrefs::GetInt("SignInDayCountu1"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("LastestSignInDateu1"), "20240301");
    EXPECT_FALSE(PlayerPrefs::HasKey("TodayGold"));
    EXPECT_FALSE(PlayerPrefs::HasKey("TodayGoldu1"));
    EXPECT_EQ(PlayerPrefs::GetString("CheckDate_TodayDistanceu1"), "20240302");
    EXPECT_EQ(PlayerPrefs::GetString("CheckDate_TodayDistance"), "20240302");  // left in place
    EXPECT_FALSE(PlayerPrefs::HasKey("CheckDate_TodayGoldu1"));

    // The server got the record with counter 2; memory and the local copy hold it too.
    ASSERT_EQ(posts.size(), 1u);
    UserInfo posted, local;
    ASSERT_TRUE(FromJson(posts[0], posted));
    ASSERT_TRUE(FromJson(LocalCopy(), local));
    EXPECT_EQ(posted.checkID, 2u);
    EXPECT_EQ(posted.totalGold, 30);
    EXPECT_EQ(local.checkID, 2u);
    EXPECT_EQ(users->userInfo.checkID, 2u);
}

TEST_F(UserControllerTest, AnUnreadableRecordNeverReplacesTheLastGoodCopy) {
    auto& errors = Capture(spdlog::level::err);
    // No good copy anywhere: no record starts, and nothing can be saved over the server's.
    EXPECT_FALSE(users->InitUserData("{\"checkID\":3,"));
    EXPECT_FALSE(users->HasRecord());
    users->SetTotalGold(5);
    EXPECT_TRUE(posts.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("data_u1"));
    EXPECT_EQ(PlayerPrefs::GetString("dataRefused_u1"), "{\"checkID\":3,");

    // A good copy in memory stays; the reason names the field.
    ASSERT_TRUE(users->InitUserData(R"({"checkID":8,"totalGold":70})"));
    errors.clear();
    EXPECT_TRUE(users->InitUserData(R"({"checkID":9,"totalGold":"lots"})"));
    EXPECT_EQ(users->TotalGold(), 70);
    EXPECT_EQ(users->userInfo.checkID, 8u);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("$.totalGold"), std::string::npos) << errors[0];

    EXPECT_EQ(LocalCopy(), R"({"checkID":8,"totalGold":70})");
}

TEST_F(UserControllerTest, AfterARestartTheLocalCopyIsTheLastGoodOne) {
    // What an earlier session saved; this session has no record in memory yet.
    PlayerPrefs::SetString("data_u1", R"({"checkID":9,"totalGold":75})");
    EXPECT_TRUE(users->InitUserData(R"({"checkID":10,"curEquipData":[{"equipID":"x"}]})"));
    EXPECT_TRUE(users->HasRecord());
    EXPECT_EQ(users->TotalGold(), 75);
    EXPECT_EQ(users->userInfo.checkID, 9u);
    EXPECT_EQ(LocalCopy(), R"({"checkID":9,"totalGold":75})");
    EXPECT_TRUE(posts.empty());
    users->SetTotalGold(80);  // and saving goes on from it
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].find(R"("checkID":10,"totalGold":80)"), std::string::npos);
}

TEST_F(UserControllerTest, TheManagerGuardsTheCurrencies) {
    users->InitUserData(R"({"checkID":1,"totalGold":1000,"totalDiamond":5})");
    int gold = 0, diamonds = 0, bricks = 0;
    gm->onGoldChanged.Add([&] { ++gold; });
    gm->onDiamondChanged.Add([&] { ++diamonds; });
    gm->onBrickChanged.Add([&] { ++bricks; });
    auto& info = Capture(spdlog::level::info);
    gm->SetTotalGold(1000);  // the current value: no event, nothing spent
    gm->SetTotalGold(-1);
    EXPECT_EQ(gold, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("TodayCostGoldu1"));
    gm->SetTotalGold(700);  // spending 300
    EXPECT_EQ(gm->TotalGold(), 700);
    EXPECT_EQ(gold, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TodayCostGoldu1"), 300);
    gm->SetTotalGold(900);  // earning adds nothing to the spent gold
    EXPECT_EQ(PlayerPrefs::GetInt("TodayCostGoldu1"), 300);
    EXPECT_NE(std::find(info.begin(), info.end(), "  userCtrl.TotalGold  1000value =====700"), info.end());

    gm->SetTotalDiamond(5);
    gm->SetTotalDiamond(-3);
    gm->SetTotalBrick(0);
    EXPECT_EQ(diamonds + bricks, 0);
    gm->SetTotalDiamond(2);
    gm->SetTotalBrick(40);
    EXPECT_EQ(diamonds, 1);
    EXPECT_EQ(bricks, 1);
    EXPECT_EQ(gm->TotalBrick(), 40);

    gm->SetScoreCoefficient(15);
    gm->SetGoldCoefficient(20);
    EXPECT_EQ(users->ScoreCoefficient(), 15);
    EXPECT_EQ(users->GoldCoefficient(), 20);
}

TEST_F(UserControllerTest, ANewBestScoreNeedsAStoredOneOfAtLeastOne) {
    users->InitUserData(R"({"checkID":1})");
    gm->score = 5000.7f;
    EXPECT_FALSE(gm->IsHighestScore());  // a best score of 0 never counts
    gm->SetHighestScore(1);
    EXPECT_TRUE(gm->IsHighestScore());
    gm->SetHighestScore(5000);
    EXPECT_FALSE(gm->IsHighestScore());  // 5000 is not below 5000 (the score truncated)
    gm->score = 5001.0f;
    EXPECT_TRUE(gm->IsHighestScore());
}

TEST_F(UserControllerTest, NothingIsSavedBeforeTheLogin) {
    users->SetTotalGold(100);
    users->SetTotalPropCount(1, 2);
    gm->SaveRecord();
    EXPECT_TRUE(posts.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("data_u1"));
}

}  // namespace
