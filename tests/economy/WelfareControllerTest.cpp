// Sign-in and the month card against the real store, record and server clock:
// the pages of seven and the cycle's wrap, one sign-in a server day (a missed
// day costs nothing), no table, a device-wide "SevenCountDate" left by another
// player, and the month card from its start to its last day over a month's and
// a leap year's end.
#include "tests/economy/EconomyFixture.h"

using namespace economy_test;

namespace {

std::string Table(int n) {
    std::string json = R"({"Items":[)";
    for (int i = 0; i < n; ++i)
        json += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"rewardID":0,"rewardCount":)" +
                std::to_string(100 + i) + "}";
    return json + "]}";
}

class WelfareControllerTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        welfare->LoadFromText(Table(14));
    }
    std::vector<int> PageIds() {
        std::vector<int> ids;
        for (const Welfare& w : gm->GetWelfare())
            ids.push_back(w.id);
        return ids;
    }
    int SignedOnPage() {
        int n = 0;
        for (const Welfare& w : gm->GetWelfare())
            n += gm->IsSignIn(w.id);
        return n;
    }
    // Signs in on the current server day; the reward's count (entry 100 + position).
    int SignIn() {
        const std::optional<Reward> r = gm->GetSignInReward();
        return r ? r->count : -1;
    }
    void NextDay() { Advance(86400); }
};

TEST_F(WelfareControllerTest, ANewPlayerSignsInFromTheFirstEntry) {
    EXPECT_EQ(PageIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(SignedOnPage(), 0);
    EXPECT_TRUE(gm->CanSignIn());
    int received = 0;
    gm->onWelfareRewardReceived.Add([&] { ++received; });
    EXPECT_EQ(SignIn(), 100);
    EXPECT_EQ(gm->TotalGold(), 100);
    EXPECT_EQ(received, 1);
    // Twice on one server day: refused inside the operation.
    EXPECT_FALSE(gm->CanSignIn());
    EXPECT_EQ(SignIn(), -1);
    EXPECT_EQ(gm->TotalGold(), 100);
    EXPECT_EQ(received, 1);
}

TEST_F(WelfareControllerTest, AFinishedWeekStaysShownThatDayAndTheCycleWraps) {
    SetClock(At(2026, 12, 25));
    for (int i = 0; i < 7; ++i, NextDay())
        EXPECT_EQ(SignIn(), 100 + i);
    // Back to the seventh sign-in's day (31 December).
    Advance(-86400);
    EXPECT_EQ(PageIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(SignedOnPage(), 7);
    NextDay();  // 1 January: the next week, none claimed
    EXPECT_EQ(PageIds(), (std::vector<int>{7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(SignedOnPage(), 0);
    // A missed day costs nothing: the next sign-in pays the next entry.
    NextDay();
    for (int i = 7; i < 14; ++i, NextDay())
        EXPECT_EQ(SignIn(), 100 + i);
    // The fourteenth sign-in's day still shows the finished week, all claimed,
    // with days 8 to 14.
    Advance(-86400);
    EXPECT_EQ(PageIds(), (std::vector<int>{7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(SignedOnPage(), 7);
    EXPECT_EQ(gm->SignInDay(13) + 1, 14);
    NextDay();
    EXPECT_EQ(PageIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(SignedOnPage(), 0);
    EXPECT_EQ(SignIn(), 100);  // the table starts over
    EXPECT_EQ(gm->SignInDay(0) + 1, 15);
    EXPECT_EQ(gm->SignInDay(9) + 1, 24);
}

TEST_F(WelfareControllerTest, NoTableMeansNoPageAndNoSignIn) {
    welfare->LoadFromText(R"({"Items":[]})");
    EXPECT_TRUE(gm->GetWelfare().empty());
    EXPECT_FALSE(gm->CanSignIn());
    EXPECT_FALSE(gm->GetSignInReward().has_value());
    EXPECT_FALSE(gm->IsSignIn(0));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SignInDayCountu1", 0), 0);
}

TEST_F(WelfareControllerTest, AnotherPlayersWeekOnThisDeviceLeavesANewPlayerOnTheFirstPage) {
    // "SevenCountDate" is per device: another player finished a week today.
    welfare->SetSevenCountDate(WelfareController::Today());
    EXPECT_EQ(PageIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(SignedOnPage(), 0);
    EXPECT_EQ(SignIn(), 100);
}

TEST_F(WelfareControllerTest, TheMonthCardPaysDailyForThirtyDaysAcrossMonthEnds) {
    EXPECT_EQ(gm->MonthCardRemainTime(), -1);
    EXPECT_FALSE(gm->CanGetMonthCardReward());
    // A card started on 31 January of a leap year: its thirtieth day is 29 February.
    SetClock(At(2028, 1, 31, 9));
    UserController::Instance().SetMonthCardBuyTime({2028, 1, 31});
    UserController::Instance().SetMonthCardReceiveTime({2028, 1, 31});
    EXPECT_EQ(gm->MonthCardRemainTime(), 29);
    EXPECT_FALSE(gm->CanGetMonthCardReward());
    EXPECT_FALSE(gm->ReceiveMonthCardReward());
    NextDay();
    EXPECT_TRUE(gm->CanGetMonthCardReward());
    EXPECT_TRUE(gm->ReceiveMonthCardReward());
    EXPECT_EQ(gm->TotalDiamond(), 20);
    EXPECT_FALSE(gm->ReceiveMonthCardReward());  // once a day
    EXPECT_EQ(gm->TotalDiamond(), 20);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rewards[0].id, 1);
    // The claim date and the diamonds were saved together.
    UserInfo saved;
    ASSERT_TRUE(engine::FromJson(engine::PlayerPrefs::GetString("data_u1"), saved));
    EXPECT_EQ(saved.monthCardReceiveTime, (std::vector<int>{2028, 2, 1}));
    EXPECT_EQ(saved.totalDiamond, 20);
    SetClock(At(2028, 2, 29, 23, 59, 59));
    EXPECT_EQ(gm->MonthCardRemainTime(), 0);
    EXPECT_TRUE(gm->ReceiveMonthCardReward());
    Advance(1);  // 1 March: the card has run out
    EXPECT_EQ(gm->MonthCardRemainTime(), -1);
    EXPECT_FALSE(gm->CanGetMonthCardReward());
    EXPECT_FALSE(gm->ReceiveMonthCardReward());
    EXPECT_EQ(gm->TotalDiamond(), 40);
}

TEST_F(WelfareControllerTest, TheShippedTableFillsWholeWeeksOfKnownRewards) {
    welfare->LoadTable();
    ASSERT_FALSE(welfare->Table().empty());
    EXPECT_EQ(welfare->Table().size() % 7, 0u);
    for (size_t i = 0; i < welfare->Table().size(); ++i) {
        const Welfare& w = welfare->Table()[i];
        EXPECT_EQ(w.id, static_cast<int>(i));
        EXPECT_NE(gm->GetGoods(w.rewardID), nullptr) << w.rewardID;
        EXPECT_GT(w.rewardCount, 0);
    }
}

}  // namespace
