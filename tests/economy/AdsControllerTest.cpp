// The main-menu advert reward against the real bridge and desktop host: the
// daily allowance on the server clock (also at the day boundary), only a
// completed advert pays, the weighted draw and its counts, a table with no prize
// to draw, the shipped table, and the red point.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "economy/AdsController.h"
#include "online/DesktopHost.h"
#include "online/SDKManagerCopy.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "tests/harness/TempFolder.h"

namespace {

// A date that MakeDateTime refuses marks the test as failed but does not stop it, because
// EXPECT_TRUE carries on and t is returned as it stands.
DateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    DateTime t{};
    EXPECT_TRUE(TimeController::MakeDateTime(y, mo, d, h, mi, s, t));
    return t;
}

// A press runs from the manager through the bridge to the desktop host, and the answer comes back
// over the next frames. It ends in the showReward or showTip hook and in onAdsFinished, which the
// fixture records for the tests to compare.
class AdsControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::SetDataPath(folder.Path().string());
        gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = "u1";
        // Set before InitUserData, because a new player's record is posted at once. The posts are
        // dropped here.
        UserController::Instance().SetNetDataSink([](const std::string&) {});
        ASSERT_TRUE(UserController::Instance().InitUserData(""));
        // One minute before midnight, so a test can cross into the next server day with a single
        // 60-second step.
        TimeController::Instance().InitTime(At(2026, 3, 5, 23, 59, 0));
        // With no delay and no advert time, the answer arrives within the few frames that
        // PressAdvertButton runs.
        for (auto [k, v] : {std::pair{"delay", "0"}, {"ad-seconds", "0"}})
            ASSERT_EQ(DesktopHost::Set(k, v), "");
        SDKManagerCopy::Instance()->StartBridge(&DesktopHost::Instance());
        ads = &AdsController::Instance();
        ads->showTip = [this](const std::string& key) { tips.push_back(key); };
        ads->showReward = [this](const Reward& r, BoxType type) {
            rewards.push_back(r);
            EXPECT_EQ(type, BoxType::None);
        };
        gm->onAdsFinished.Add([this] { ++finished; });
        engine::Log::SetCapture(
            [this](spdlog::level::level_enum, const std::string& line) { log += line + "\n"; });
    }
    // The capture holds a pointer to this fixture, so it has to go before the members are
    // destroyed; a later log line would otherwise write into a dead string.
    void TearDown() override { engine::Log::SetCapture(nullptr); }

    // Presses the main-menu advert button and lets the host answer.
    void PressAdvertButton() {
        gm->GetMainAdsReward();
        for (int i = 0; i < 5; ++i)
            engine.RunFrame(1.0 / 30.0);
    }
    // Only serves to notice a change: the three currencies are added together, and props and clips
    // are not in the sum.
    int Owned() const {
        const UserInfo& u = UserController::Instance().userInfo;
        return u.totalGold + u.totalDiamond + u.totalBrick;
    }

    // Declared before the engine so that it is destroyed after it: the folder still exists while
    // the engine shuts down.
    engine::test::TempFolder folder;
    engine::Engine engine;
    GameManager* gm = nullptr;
    AdsController* ads = nullptr;
    std::vector<std::string> tips;
    std::vector<Reward> rewards;
    int finished = 0;
    std::string log;
};

TEST_F(AdsControllerTest, EightRewardsADayThenRefusedUntilTheNextServerDay) {
    // One prize with equal ends makes every draw pay exactly 100 gold, so eight presses give 800.
    ads->LoadFromText(
        R"({"Items":[{"id":1,"rewardID":0,"rewardMinCount":100,"rewardMaxCount":100,"weight":1}]})");
    for (int i = 0; i < 8; ++i)
        PressAdvertButton();
    EXPECT_EQ(rewards.size(), 8u);
    EXPECT_EQ(finished, 8);
    EXPECT_EQ(UserController::Instance().TotalGold(), 800);
    EXPECT_EQ(gm->MainAdsRewardCount(), 8);
    EXPECT_TRUE(tips.empty());
    PressAdvertButton();
    EXPECT_EQ(tips, std::vector<std::string>{"Text_00060"});
    EXPECT_EQ(rewards.size(), 8u);
    // A minute later the server day has changed: the count starts again.
    TimeController::Instance().UpdateClock(60.0);
    // The new day shows on a plain read, before any further press.
    EXPECT_EQ(gm->MainAdsRewardCount(), 0);
    PressAdvertButton();
    EXPECT_EQ(rewards.size(), 9u);
    EXPECT_EQ(gm->MainAdsRewardCount(), 1);
}

TEST_F(AdsControllerTest, OnlyACompletedAdvertPaysOrCounts) {
    struct Case {
        const char* ad;
        const char* ads;
        const char* tip;  // "" for none
        bool paid;
    };
    const Case cases[] = {
        {"complete", "on", "", true},
        {"skip", "on", "", false},
        {"fail", "on", "", false},
        {"notready", "on", "Text_00061", false},
        {"complete", "off", "Text_00061", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DesktopHost::Set("ad", c.ad), "");
        ASSERT_EQ(DesktopHost::Set("ads", c.ads), "");
        tips.clear();
        // The prize is drawn at random and may be a prop, so the length of the prop list is added
        // to the currencies. The sum is compared only for unpaid rows, since a paid clip would
        // leave it unchanged.
        const int before =
            Owned() + static_cast<int>(UserController::Instance().userInfo.totalPropsCount.size());
        const int count = gm->MainAdsRewardCount();
        // The rewards pile up over the rows, unlike the tips, so payment shows as growth from this
        // size.
        const size_t shown = rewards.size();
        PressAdvertButton();
        EXPECT_EQ(rewards.size() > shown, c.paid) << c.ad << " ads " << c.ads;
        EXPECT_EQ(gm->MainAdsRewardCount(), count + (c.paid ? 1 : 0)) << c.ad;
        if (!c.paid) {
            EXPECT_EQ(Owned() + static_cast<int>(UserController::Instance().userInfo.totalPropsCount.size()),
                      before)
                << c.ad;
        }
        EXPECT_EQ(tips, *c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{}) << c.ad;
    }
}

TEST_F(AdsControllerTest, TheWeightedDrawWalksTheTableInOrder) {
    ads->LoadFromText(R"({"Items":[
        {"id":1,"rewardID":0,"rewardMinCount":1,"rewardMaxCount":1,"weight":0},
        {"id":2,"rewardID":1,"rewardMinCount":1,"rewardMaxCount":1,"weight":1},
        {"id":3,"rewardID":2,"rewardMinCount":1,"rewardMaxCount":1,"weight":3},
        {"id":4,"rewardID":8,"rewardMinCount":1,"rewardMaxCount":1,"weight":0}]})");
    EXPECT_EQ(ads->TotalWeight(), 4.0f);
    // The draw is scaled by the total of 4: 0.2499 gives 0.9996, still inside id 2's weight of 1,
    // while 0.25 gives exactly 1 and moves on to id 3. The ends matter too: 0 must pass over the
    // weightless id 1, and 1 must not fall through to the weightless id 4.
    const std::pair<float, int> cases[] = {{0.0f, 2}, {0.2499f, 2}, {0.25f, 3}, {0.99f, 3}, {1.0f, 3}};
    for (auto [u, id] : cases) {
        const AdsReward* r = ads->PickByWeight(u);
        ASSERT_NE(r, nullptr) << u;
        EXPECT_EQ(r->id, id) << u;
    }
}

TEST_F(AdsControllerTest, DrawnCountsStayBetweenTheirEnds) {
    ads->LoadFromText(
        R"({"Items":[{"id":1,"rewardID":0,"rewardMinCount":10,"rewardMaxCount":20,"weight":1}]})");
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // Asks the controller directly, because presses through the manager would stop at the
        // daily eight.
        const std::optional<Reward> r = ads->GetMainAdsReward();
        ASSERT_TRUE(r);
        ASSERT_GE(r->count, 10);
        ASSERT_LE(r->count, 20);
        seen.insert(r->count);
    }
    // From 10 to 20 there are 11 values. If they are equally likely, 500 draws miss a given one
    // with chance (10/11)^500, which is negligible.
    EXPECT_EQ(seen.size(), 11u) << "both ends are drawn";
}

TEST_F(AdsControllerTest, ATableWithNoPrizeToDrawPaysNothingAndSaysSo) {
    for (const char* table :
         {R"({"Items":[]})",
          R"({"Items":[{"id":1,"rewardID":0,"rewardMinCount":5,"rewardMaxCount":5,"weight":0}]})",
          R"({"Items":[{"id":1,"rewardID":0,"rewardMinCount":5,"rewardMaxCount":5,"weight":-3}]})",
          "not json"}) {
        ads->LoadFromText(table);
        EXPECT_EQ(ads->GetRadnomAdsReward(), nullptr) << table;
        // Cleared after the direct draw above, so the message found below must come from the press
        // itself.
        log.clear();
        const int gold = UserController::Instance().TotalGold();
        PressAdvertButton();
        EXPECT_EQ(UserController::Instance().TotalGold(), gold) << table;
        EXPECT_TRUE(rewards.empty()) << table;
        // The advert was completed, yet an empty draw must not use up any of the daily allowance.
        EXPECT_EQ(gm->MainAdsRewardCount(), 0) << table;
        EXPECT_NE(log.find("no prize to draw"), std::string::npos) << table;
    }
}

TEST_F(AdsControllerTest, TheShippedTableCanBeDrawnAndPaysKnownRewards) {
    ads->LoadTable();
    ASSERT_FALSE(ads->Rewards().empty());
    EXPECT_GT(ads->TotalWeight(), 0.0f);
    for (const AdsReward& r : ads->Rewards()) {
        // These are the ranges in which GetReward grants something; an id in the gap, such as 12,
        // would be shown to the player but add nothing.
        const bool known = (r.rewardID >= 0 && r.rewardID <= 11) || (r.rewardID >= 100 && r.rewardID <= 111);
        EXPECT_TRUE(known) << "prize " << r.id;
        EXPECT_GE(r.rewardMinCount, 1) << "prize " << r.id;
        EXPECT_LE(r.rewardMinCount, r.rewardMaxCount) << "prize " << r.id;
    }
}

TEST_F(AdsControllerTest, TheRedPointNeedsAReadyAdvertAndAllowanceLeft) {
    std::vector<bool> answers;
    auto ask = [&] {
        // The answer comes through a callback, so frames have to run before it can be read.
        gm->AdsRedPoint([&](bool on) { answers.push_back(on); });
        for (int i = 0; i < 3; ++i)
            engine.RunFrame(1.0 / 30.0);
    };
    ask();
    ASSERT_EQ(DesktopHost::Set("ad", "notready"), "");
    ask();
    // The advert is made ready again first, so the last refusal can only come from the used-up
    // allowance.
    ASSERT_EQ(DesktopHost::Set("ad", "complete"), "");
    ads->SetMainAdsRewardCount(8);
    ask();
    // Comparing the whole list also checks that each question was answered exactly once.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
}

}  // namespace
