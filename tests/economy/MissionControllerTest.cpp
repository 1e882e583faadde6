// The daily missions against the real store and clock: the run counters and
// their lazy reset at the server day's end (also at a month's end), progress from
// every source, the draw of four distinct missions without the final row or the
// building mission at a high park level, a table with too few rows or none,
// claims that pay once (a double tap, an unfinished mission, a list from before
// midnight), the final reward and the red point.
#include <set>

#include "tests/economy/EconomyFixture.h"

using namespace economy_test;

namespace {

// One row of every kind, targets small, then the final row.
const char* kAllKinds = R"({"Items":[
  {"id":0,"description":"Text_50000","targetCount":2,"rewardID":"0","rewardCount":"100"},
  {"id":1,"description":"Text_50001","targetCount":1000,"rewardID":"0|2","rewardCount":"50|5"},
  {"id":2,"description":"Text_50002","targetCount":30,"rewardID":"1","rewardCount":"3"},
  {"id":3,"description":"Text_50003","targetCount":400,"rewardID":"0","rewardCount":"10"},
  {"id":4,"description":"Text_50004","targetCount":20,"rewardID":"0","rewardCount":"10"},
  {"id":5,"description":"Text_50005","targetCount":1,"rewardID":"1","rewardCount":"1"},
  {"id":6,"description":"Text_50006","targetCount":2,"rewardID":"0","rewardCount":"10"},
  {"id":7,"description":"Text_50007","targetCount":2,"rewardID":"0","rewardCount":"10"},
  {"id":8,"description":"Text_50008","targetCount":100,"rewardID":"1","rewardCount":"1"},
  {"id":99,"description":"Text_50010","targetCount":0,"rewardID":"1|0|2","rewardCount":"30|1000"}]})";

class MissionControllerTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        missions->LoadFromText(kAllKinds);
    }
    // Today's stored missions replaced by these kinds, progress 0.
    void Day(std::initializer_list<int> kinds) {
        TodayMission day;
        for (int k : kinds)
            for (const MissionData& row : missions->Table())
                if (row.id == k)
                    day.missions.push_back(
                        Mission{row.id, 0, row.targetCount, false, row.description, MissionController::ParseRewards(row)});
        missions->GetMission();  // takes today's draw stamp
        missions->SetTodayMissions(day);
    }
    const Mission* Find(const std::vector<Mission>& list, int id) {
        for (const Mission& m : list)
            if (m.id == id) return &m;
        return nullptr;
    }
};

TEST_F(MissionControllerTest, RunsAddUpAndTheBestRunIsKeptUntilTheServerDayEnds) {
    SetClock(At(2026, 1, 31, 23, 50));
    gm->RecordEndlessData(300.0f, 40);
    gm->RecordEndlessData(500.0f, 25);
    EXPECT_EQ(missions->TodayEndless(), 2);
    EXPECT_FLOAT_EQ(missions->TodayDistance(), 800.0f);
    EXPECT_FLOAT_EQ(missions->TodayHighestDistance(), 500.0f);
    EXPECT_EQ(missions->TodayGold(), 65);
    EXPECT_EQ(missions->TodayHighestGold(), 40);
    // The first run of the next server day (1 February) starts afresh.
    Advance(600);
    gm->RecordEndlessData(120.0f, 7);
    EXPECT_EQ(missions->TodayEndless(), 1);
    EXPECT_FLOAT_EQ(missions->TodayDistance(), 120.0f);
    EXPECT_FLOAT_EQ(missions->TodayHighestDistance(), 120.0f);
    EXPECT_EQ(missions->TodayHighestGold(), 7);
}

TEST_F(MissionControllerTest, EverySourceMovesItsMission) {
    Day({0, 1, 2, 3, 4, 5, 6, 7, 8});
    gm->RecordEndlessData(999.9f, 25);        // kinds 0 to 4
    gm->SetTodayUsePropCount(1);              // kind 7
    gm->SetTodayBuildingLevelUpCount(1);      // kind 6
    SetGold(500);
    gm->SetTotalGold(430);                    // kind 8: 70 spent
    shop->showReward = [](const std::vector<Reward>&, BoxType) {};
    ASSERT_TRUE(shop->AddEndlessBox());       // kind 5: a collected box
    ASSERT_TRUE(shop->OpenEndlessBox(0, TimeController::Instance().GetTime(false)));
    ASSERT_TRUE(shop->OnEndlessBoxCoroutineOver());
    ASSERT_FALSE(gm->GetEndlessBoxRewards().empty());
    const std::vector<Mission> list = gm->GetMission();
    const std::pair<int, int> expected[] = {{0, 1}, {1, 999}, {2, 25}, {3, 400}, {4, 20},
                                            {5, 1}, {6, 1},   {7, 1},  {8, 70}};
    for (auto [kind, progress] : expected) {
        const Mission* m = Find(list, kind);
        ASSERT_NE(m, nullptr) << kind;
        EXPECT_EQ(m->curCount, progress) << "kind " << kind;  // at most the target (kinds 3, 4)
    }
}

TEST_F(MissionControllerTest, TheDailyDrawGivesFourDistinctMissionsButNeverTheFinalRow) {
    for (int day = 1; day <= 20; ++day) {
        SetClock(At(2026, 4, day));
        const std::vector<Mission> list = gm->GetMission();
        ASSERT_EQ(list.size(), 4u) << day;
        std::set<int> ids;
        for (const Mission& m : list) {
            ids.insert(m.id);
            EXPECT_NE(m.id, 99);
            EXPECT_EQ(m.curCount, 0);
        }
        EXPECT_EQ(ids.size(), 4u);
        // The same day reads the same missions back.
        std::vector<int> again;
        for (const Mission& m : gm->GetMission())
            again.push_back(m.id);
        std::vector<int> first;
        for (const Mission& m : list)
            first.push_back(m.id);
        EXPECT_EQ(again, first);
    }
    EXPECT_EQ(gm->GetFinialMissionRewards().size(), 2u);  // "1|0|2" with "30|1000": two pairs
}

TEST_F(MissionControllerTest, AParkAtLevelFortyGetsNoBuildingMission) {
    Record().funBuildingCurLevel = {10, 10};
    Record().foodBuildingCurLevel = {10, 10};
    ASSERT_EQ(missions->GetCurBuildingLevel(), 40);
    for (int day = 1; day <= 25; ++day) {
        SetClock(At(2026, 5, day));
        for (const Mission& m : gm->GetMission())
            EXPECT_NE(m.id, MissionController::kBuildingMissionID);
    }
}

TEST_F(MissionControllerTest, ATableWithTooFewRowsOrNoneGivesWhatItHasAndEnds) {
    missions->LoadFromText(R"({"Items":[
      {"id":0,"description":"a","targetCount":1,"rewardID":"0","rewardCount":"1"},
      {"id":6,"description":"b","targetCount":1,"rewardID":"0","rewardCount":"1"},
      {"id":99,"description":"c","targetCount":0,"rewardID":"1","rewardCount":"5"}]})");
    Record().funBuildingCurLevel = {40};
    SetClock(At(2026, 6, 1));
    const std::vector<Mission> list = gm->GetMission();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 0);
    missions->LoadFromText(R"({"Items":[]})");
    SetClock(At(2026, 6, 2));
    EXPECT_TRUE(gm->GetMission().empty());
    EXPECT_TRUE(gm->GetFinialMissionRewards().empty());
    EXPECT_FALSE(gm->MissionRedPoint());
}

TEST_F(MissionControllerTest, AClaimPaysOnceAndOnlyForAFinishedMission) {
    Day({0, 2, 5, 7});
    EXPECT_TRUE(gm->GetMissionReward({Reward{0, 100}}, 0).empty());  // not finished
    gm->RecordEndlessData(10.0f, 0);
    gm->RecordEndlessData(10.0f, 0);
    EXPECT_TRUE(gm->MissionRedPoint());
    int received = 0;
    gm->onMissionRewardReceived.Add([&] { ++received; });
    // A double tap: the first pays, the second finds it claimed.
    EXPECT_EQ(gm->GetMissionReward({Reward{0, 100}}, 0).size(), 1u);
    EXPECT_TRUE(gm->GetMissionReward({Reward{0, 100}}, 0).empty());
    EXPECT_EQ(gm->TotalGold(), 100);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(missions->TodayMissionComplete(), 1);
    EXPECT_TRUE(Find(gm->GetMission(), 0)->isRewardReceived);
    EXPECT_FALSE(gm->MissionRedPoint());
    // A mission that is not today's pays nothing, whatever the entry offers.
    EXPECT_TRUE(gm->GetMissionReward({Reward{1, 500}}, 4).empty());
    EXPECT_EQ(gm->TotalDiamond(), 0);
}

TEST_F(MissionControllerTest, AClaimFromAListShownBeforeMidnightCountsForNothing) {
    SetClock(At(2026, 2, 28, 23, 59, 0));
    Day({0, 2, 5, 7});
    gm->RecordEndlessData(10.0f, 0);
    gm->RecordEndlessData(10.0f, 0);
    const std::vector<Mission> shownList = gm->GetMission();
    ASSERT_TRUE(Find(shownList, 0)->IsComplete());
    Advance(120);  // 1 March on the server clock
    EXPECT_TRUE(gm->GetMissionReward(Find(shownList, 0)->rewardList, 0).empty());
    EXPECT_EQ(gm->TotalGold(), 0);
    EXPECT_EQ(missions->TodayMissionComplete(), 0);
    // The list was drawn anew for the day, nothing done yet.
    for (const Mission& m : gm->GetMission()) {
        EXPECT_EQ(m.curCount, 0);
        EXPECT_FALSE(m.isRewardReceived);
    }
}

TEST_F(MissionControllerTest, TheFinalRewardNeedsAllFourAndIsClaimedOnceADay) {
    Day({0, 5, 6, 7});
    EXPECT_TRUE(gm->GetMissionCompleteReward().empty());  // nothing claimed yet
    gm->RecordEndlessData(1.0f, 0);
    gm->RecordEndlessData(1.0f, 0);
    gm->SetTodayBuildingLevelUpCount(2);
    gm->SetTodayUsePropCount(2);
    missions->SetTodayEndlessBoxCount(1);
    const std::vector<Mission> done = gm->GetAllMissionComplete();
    ASSERT_EQ(done.size(), 4u);
    const std::vector<Reward> all = gm->GetAllMissionReward(done);
    EXPECT_EQ(all.size(), 4u);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().rewards.size(), 4u);  // one reward frame for all
    EXPECT_FLOAT_EQ(gm->GetTodayMissionCompleteRate(), 1.0f);
    EXPECT_TRUE(gm->GetAllMissionReward(done).empty());  // claimed already
    EXPECT_TRUE(gm->MissionRedPoint());                  // the final reward waits
    const int diamonds = gm->TotalDiamond();
    EXPECT_EQ(gm->GetMissionCompleteReward().size(), 2u);
    EXPECT_TRUE(gm->TodayMissionCompleteReward());
    EXPECT_EQ(gm->TotalDiamond(), diamonds + 30);
    EXPECT_FALSE(gm->MissionRedPoint());
    // A second claim of the final reward is refused inside the operation.
    EXPECT_TRUE(gm->GetMissionCompleteReward().empty());
    EXPECT_EQ(gm->TotalDiamond(), diamonds + 30);
    // The next day it is unclaimed again, and needs four new claims.
    Advance(86400);
    EXPECT_FALSE(gm->TodayMissionCompleteReward());
    EXPECT_TRUE(gm->GetMissionCompleteReward().empty());
}

TEST_F(MissionControllerTest, RewardListsPairUpToTheShorterList) {
    const std::pair<MissionData, std::vector<std::pair<int, int>>> cases[] = {
        {{0, "", 1, "0|3", "500|2"}, {{0, 500}, {3, 2}}},
        {{0, "", 1, "0|1|2", "5"}, {{0, 5}}},
        {{0, "", 1, "", ""}, {}},
        {{0, "", 1, "1|x", "7|8"}, {{1, 7}}},
    };
    for (const auto& [row, expected] : cases) {
        std::vector<std::pair<int, int>> got;
        for (const Reward& r : MissionController::ParseRewards(row))
            got.emplace_back(r.id, r.count);
        EXPECT_EQ(got, expected) << row.rewardID << " / " << row.rewardCount;
    }
}

}  // namespace
