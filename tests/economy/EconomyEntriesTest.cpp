// The economy's entries and frames in the booted game: a mission entry shows as
// many rewards as the mission has, the go or claim button (none for an unfinished
// spending mission) or the claimed mark; a sign-in entry's day number in the
// second cycle; the reward frame closing gives the runner its taps back; the
// shop closed over a paused run sets the time scale back to 1.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "economy/MissionItem.h"
#include "economy/RewardFrameWrapper.h"
#include "economy/RewardItem.h"
#include "economy/ShopFrameWrapper.h"
#include "economy/WelfareController.h"
#include "economy/WelfareItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "run/runner/PlayerController.h"
#include "tests/harness/BootedGame.h"
#include "ui/CommonTool.h"
#include "ui/GuiController.h"

namespace {

using engine::Node;
using engine::test::BootedGame;

// gtest builds a new fixture for each test, so each one boots its own game. The test bodies change
// state they reach through singletons (time scale, clock, stored sign-in count), and gm is only
// borrowed from the running game.
class EconomyEntriesTest : public ::testing::Test {
  protected:
    // The manager is fetched only once the game is running. The clock is then fixed at noon, far
    // from a day change, so the results don't hang on the machine's date. A failed ASSERT here
    // makes gtest skip the test body.
    void SetUp() override {
        game.Start();
        ASSERT_TRUE(game.UntilRunning());
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        DateTime t{};
        ASSERT_TRUE(TimeController::MakeDateTime(2026, 8, 1, 12, 0, 0, t));
        TimeController::Instance().InitTime(t);
    }
    // Returns null when the layout gives no node, which callers must check before use.
    Node* Entry(const char* layout) {
        Node* n = gm->GetGuiItem(layout);
        if (n) n->SetParent(GuiController::Instance().root.Get(), false);
        return n;
    }
    static int ShownRewards(Node* entry) {
        int n = 0;
        for (RewardItem* r : CommonTool::GetComponentsContainName<RewardItem>(entry, "RewardItem"))
            n += r->GetNode()->ActiveSelf();
        return n;
    }
    // A name that isn't found reads the same as a hidden node. The cases below expect true at
    // least once for both the button and the claimed mark, which proves that those names exist.
    static bool Shown(Node* root, const char* name) {
        Node* n = CommonTool::GetNodeByName(root, name);
        return n && n->ActiveSelf();
    }

    BootedGame game;
    GameManager* gm = nullptr;
};

TEST_F(EconomyEntriesTest, AMissionEntryShowsItsRewardsAndTheRightButton) {
    Node* node = Entry("MissionItem");
    ASSERT_NE(node, nullptr);
    auto* item = node->GetComponent<MissionItem>();
    ASSERT_NE(item, nullptr);
    // Mission's values run id, progress, target, claimed, text key, rewards; 999 of 1000 is
    // unfinished and 1000 of 1000 can be claimed.
    struct Case {
        Mission m;
        // Reward slots expected to be visible: the last case has four rewards but expects three,
        // the most an entry shows here.
        int rewards;
        bool button, received;
    } cases[] = {
        {{1, 999, 1000, false, "Text_50001", {{0, 400}, {2, 10}}}, 2, true, false},  // go
        {{1, 1000, 1000, false, "Text_50001", {{0, 400}}}, 1, true, false},          // claim
        {{1, 1000, 1000, true, "Text_50001", {{0, 400}}}, 1, false, true},           // claimed
        {{8, 10, 1000, false, "Text_50008", {{1, 8}}}, 1, false, false},             // spending: no go
        {{2, 0, 5, false, "Text_50002", {{0, 1}, {1, 2}, {2, 3}, {3, 4}}}, 3, true, false},
    };
    // One entry is refilled for all cases, so each fill must also undo the one before: after the
    // claimed case the mark has to go, and the last case must bring back the button and go from
    // one reward to three.
    for (const Case& c : cases) {
        item->InitPrefabItem(c.m);
        EXPECT_EQ(ShownRewards(node), c.rewards) << c.m.id << " " << c.m.curCount;
        EXPECT_EQ(Shown(node, "MissionItemBtn"), c.button) << c.m.id << " " << c.m.curCount;
        EXPECT_EQ(Shown(node, "MissionItemReceived"), c.received) << c.m.id;
    }
    // The loop left the entry on the 0 of 5 mission, so the first case is filled in again before
    // its count is read.
    item->InitPrefabItem(cases[0].m);
    auto* count = CommonTool::GetComponentByName<engine::Text>(node, "MissionItemTargetCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetText(), "999/1000");
}

TEST_F(EconomyEntriesTest, ASignInEntryOfTheSecondCycleCountsItsDayOn) {
    WelfareController& welfare = WelfareController::Instance();
    // The figures below rest on a cycle of 14 rows.
    ASSERT_EQ(welfare.Table().size(), 14u);
    // 16 signed days are one full cycle of 14 plus 2. Row 9 is the tenth day of the second cycle,
    // hence 14 + 10 = 24.
    engine::PlayerPrefs::SetInt("SignInDayCount" + UserController::UserID(), 16);
    Node* node = Entry("WelfareItem");
    ASSERT_NE(node, nullptr);
    node->GetComponent<WelfareItem>()->InitPrefabItem(welfare.Table()[9]);
    auto* day = CommonTool::GetComponentByName<engine::Text>(node, "SignInDay_Text");
    ASSERT_NE(day, nullptr);
    EXPECT_NE(day->GetText().find("24"), std::string::npos) << day->GetText();
    EXPECT_FALSE(Shown(node, "SignInReceived"));  // 16 mod 14 = 2: entries 0 and 1 are signed
    node->GetComponent<WelfareItem>()->InitPrefabItem(welfare.Table()[1]);
    EXPECT_TRUE(Shown(node, "SignInReceived"));
}

TEST_F(EconomyEntriesTest, TheRewardFrameMasksTheRunnersTapsUntilClosed) {
    gm->ShowRewardTip(Reward{0, 100}, BoxType::None);
    game.RunFrames(30);
    PlayerController* player = gm->playerCtrl.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsMouseButtonMask);
    Node* close = nullptr;
    // Overlays are told apart by their component, since the reward frame need not be the only one
    // open.
    for (Node* n : GuiController::Instance().Overlays())
        if (n->GetComponent<RewardFrameWrapper>()) close = CommonTool::GetNodeByName(n, "CloseReward");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.Raise();
    // The click's effect is checked after two more frames, not straight after Raise.
    game.RunFrames(2);
    EXPECT_FALSE(player->IsMouseButtonMask);
    for (Node* n : GuiController::Instance().Overlays())
        EXPECT_EQ(n->GetComponent<RewardFrameWrapper>(), nullptr);
}

TEST_F(EconomyEntriesTest, TheShopClosedOverAPausedRunLeavesTheRunAndItsTime) {
    ASSERT_TRUE(gm->IsWrapperActive(GuiFrameID::RunFrameWrapper));
    // A time scale of 0 stands in for the pause and is set before the shop opens, so the 1
    // expected at the end can only come from a change made after this line.
    engine::Time::SetTimeScale(0.0f);
    Node* shop = GuiController::Instance().AddWrapper(GuiFrameID::ShopFrameWrapper);
    ASSERT_NE(shop, nullptr);
    game.RunFrames(3);
    Node* close = CommonTool::GetNodeByName(shop, "CloseShop");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.Raise();
    game.RunFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    // Closing the shop must take away only the shop: the run's own frame has to remain active
    // beneath it.
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::RunFrameWrapper));
}

}  // namespace
