// The run frame, the prepare frame and the result frame on the real game booted
// headless into a run: the per-frame step, the props and what they cost, the
// pause, the revive offer and its once-a-run advert, the end of a run and what
// the result frame credits and saves.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "data/UserInfo.h"
#include "economy/EndlessBoxItem.h"
#include "economy/RewardFrameWrapper.h"
#include "economy/ShopController.h"
#include "economy/ShopFrameWrapper.h"
#include "online/DesktopHost.h"
#include "online/SDKManagerCopy.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/Json.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "run/frames/PrepareFrameWrapper.h"
#include "run/frames/ResultFrameWrapper.h"
#include "run/frames/RunFrameWrapper.h"
#include "run/runner/PlayerController.h"
#include "tests/harness/BootedGame.h"
#include "ui/CommonTipFrameWrapper.h"
#include "ui/GuiController.h"

using namespace engine;

namespace {

// Each revive costs twice the one before, starting from 10. The sixth (n = 5) costs 320; the
// seventh would cost 640 and is held at 500. The entry for 40 guards the cap itself: 10 doubled
// forty times does not fit a 32-bit int, so the price has to stay at 500 without trusting the
// doubled value.
TEST(RunFrameRules, TheRevivePriceDoublesFromTenToFiveHundred) {
    const int prices[][2] = {{0, 10}, {1, 20}, {2, 40}, {3, 80}, {4, 160}, {5, 320},
                             {6, 500}, {7, 500}, {10, 500}, {11, 500}, {40, 500}};
    for (const auto& [n, price] : prices)
        EXPECT_EQ(RunFrameWrapper::GetRevivalDiamond(n), price) << "revive number " << n;
}

// The band edges are the point here: 10 still belongs to the 120 band and 10.01 to the 150 band,
// while 13 already belongs to the 200 band, which includes 15. A speed outside 8 to 15 falls back
// to 120.
TEST(RunFrameRules, TheDistanceStepFollowsTheSpeedBands) {
    const float steps[][2] = {{8, 120}, {10, 120}, {10.01f, 150}, {12.99f, 150}, {13, 200},
                              {15, 200}, {15.5f, 120}, {7.9f, 120}};
    for (const auto& [speed, step] : steps)
        EXPECT_EQ(RunFrameWrapper::SpeedAddEveryDistance(speed), step) << "speed " << speed;
}

// GoogleTest builds a new fixture for each test, so every test boots its own game and starts with
// a run already playing. Simulated frames last a thirtieth of a second, which is how the frame
// counts in the tests turn into seconds.
class RunFrameTest : public ::testing::Test {
  protected:
    // A fatal failure in here makes GoogleTest skip the test body, so the tests can use gm and
    // runner without checking them first.
    void SetUp() override {
        // The desktop channel host answers at once and its test advert lasts a second.
        for (auto [k, v] : {std::pair{"delay", "0"}, {"ad-seconds", "1"}, {"ad", "complete"}})
            ASSERT_EQ(DesktopHost::Set(k, v), "");
        // The host's answers are set before the bridge starts, so no request can meet the host
        // with other settings.
        SDKManagerCopy::Instance()->StartBridge(&DesktopHost::Instance());
        game.Start();
        ASSERT_TRUE(game.UntilRunning());
        gm = GameManager::Instance();
        // A player whose record is loaded, as after the login (saved locally only).
        gm->UserID = "run-frame-test";
        // The empty sink goes in before the record is loaded, so a save made while loading would
        // end in it too.
        UserController::Instance().SetNetDataSink([](const std::string&) {});
        ASSERT_TRUE(gm->InitUserData(""));
        runner = gm->playerCtrl.Get();
        // Nothing on the track ends these runs unless a test says so.
        runner->InvincibleForDistance(1.0e9f);
    }
    RunFrameWrapper* Frame() const { return RunFrameWrapper::Current(); }
    // The cast gives null while any other frame is current, so waiting for a non-null Result() is
    // also waiting for the switch of frames.
    ResultFrameWrapper* Result() const { return dynamic_cast<ResultFrameWrapper*>(gm->GetFrameWrapper()); }
    // The condition is tested before each frame and once more after the last one. If it already
    // holds, no frame is run; otherwise at most `frames` of them are.
    bool Until(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.RunFrames(1);
        }
        return done();
    }
    // A press of the current frame's button `name`, as its click delivers it.
    void Press(const char* name) {
        // The assertions in this helper only leave the helper: after a missing button the calling
        // test goes on, with the failure recorded.
        GuiFrameWrapper* frame = gm->GetFrameWrapper();
        ASSERT_TRUE(frame);
        Node* node = frame->GetNode()->FindDeep(name);
        ASSERT_TRUE(node) << name;
        Button* button = node->GetComponent<Button>();
        ASSERT_TRUE(button) << name;
        // Raising the event directly skips the hit test, so a button under a mask or panel is
        // pressed as well. One frame follows, so every Press also moves the game on by a frame;
        // the frame counts in the tests include it.
        button->onClick.Raise();
        game.RunFrames(1);
    }
    // Out of life; true once the revive offer shows.
    bool Die() {
        // Life is set directly, so the huge invincible distance given to the runner does not
        // prevent this death.
        gm->life = 0.0f;
        return Until([&] { return Frame() && Frame()->RevivalShown(); });
    }
    // A fresh run frame in the same scene, as the result frame's restart makes one.
    void NewRun(bool protect = true) {
        gm->SwitchWrapper(GuiFrameID::RunFrameWrapper);
        game.RunFrames(2);
        // Tests that look at the runner's own invincibility pass false, because this distance
        // would hide the value they want to read.
        if (protect) runner->InvincibleForDistance(1.0e9f);
    }
    int CommonTips() const {
        int n = 0;
        for (Node* o : GuiController::Instance().Overlays())
            if (o->GetComponent<CommonTipFrameWrapper>()) ++n;
        return n;
    }
    static size_t CountNodes(Node* n) {
        size_t count = 1;
        for (size_t i = 0; i < n->ChildCount(); ++i)
            count += CountNodes(n->Child(i));
        return count;
    }
    // Counts the nodes of the active and the persistent scene, for comparing two moments of the
    // game. Roots already marked for destruction are left out, otherwise a frame that has just
    // been closed could still be counted.
    size_t LiveNodes() {
        size_t count = 0;
        SceneManager& scenes = game.GetEngine().Scenes();
        for (Scene* s : {scenes.ActiveScene(), &scenes.PersistentScene()})
            for (size_t i = 0; s && i < s->RootCount(); ++i)
                if (!s->Root(i)->IsDestroyPending()) count += CountNodes(s->Root(i));
        return count;
    }

    test::BootedGame game;
    GameManager* gm = nullptr;
    PlayerController* runner = nullptr;
};

TEST_F(RunFrameTest, NoDistanceBeforeTheStartLineNorWhileDead) {
    // The runner starts behind z 0 and both values must stay exactly zero up to the line, so they
    // are compared without a tolerance on every frame of the approach.
    while (runner->GetNode()->Position().z <= 0.0f) {
        EXPECT_EQ(gm->distance, 0.0f) << "at z " << runner->GetNode()->Position().z;
        EXPECT_EQ(gm->score, 0.0f);
        game.RunFrames(1);
    }
    game.RunFrames(2);
    EXPECT_GT(gm->distance, 0.0f);
    ASSERT_TRUE(Die());
    // Taken only once the offer shows, so the frames Die() needed cannot disturb the comparison
    // after the next thirty.
    const float distance = gm->distance;
    const float score = gm->score;
    game.RunFrames(30);
    EXPECT_EQ(gm->distance, distance);
    EXPECT_EQ(gm->score, score);
}

TEST_F(RunFrameTest, TheSpeedRisesWithDistanceFromThePreviousFramesBand) {
    // Distance counts only past the start line, so the cases wait until the runner is beyond it.
    ASSERT_TRUE(Until([&] { return runner->GetNode()->Position().z > 1.0f; }));
    struct Case {
        float speed, distance, expected;
    } cases[] = {{8, 119, 8},       {8, 121, 8.5f},  {10, 600, 10.5f}, {10.5f, 600, 10},
                 {10.5f, 760, 10.5f}, {13, 2000, 13}, {14.5f, 2800, 15}, {15, 9000, 15}};
    // The expected values are 8 plus 0.5 for each full step of distance, at most 15, with the step
    // chosen by the speed before the frame. At 600, speed 10 uses step 120: five steps, 10.5.
    // Speed 10.5 at the same 600 uses step 150: four steps, so it drops back to 10. At 9000, speed
    // 15 would give 30.5 and is capped.
    for (const Case& c : cases) {
        gm->speed = c.speed;
        gm->distance = c.distance;
        game.RunFrames(1);
        EXPECT_FLOAT_EQ(gm->speed, c.expected) << "from " << c.speed << " at " << c.distance;
    }
    // Just after a revive the factor holds the speed down, never below the start speed.
    Frame()->recoveryFactor = 0.6f;
    // The last case left the speed at 15, so the step is 200 and 1000 makes five steps: 10.5
    // without the factor. Six tenths of that is 6.3, below the start speed, hence 8.
    gm->distance = 1000;
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(gm->speed, 8.0f);
}

TEST_F(RunFrameTest, TheBestScoreTipShowsOnceAndNeverWhenTheBestIsZero) {
    ASSERT_EQ(gm->HighestScore(), 0);
    for (int i = 0; i < 120; ++i) {
        game.RunFrames(1);
        ASSERT_EQ(CommonTips(), 0) << "no best yet: nothing to beat";
    }
    // Shows that the silence above was not for lack of points: the score had passed the very value
    // that is set as the best score next.
    EXPECT_GT(gm->score, 20.0f);
    gm->SetHighestScore(20);
    NewRun();
    int shown = 0;
    bool was = false;
    for (int i = 0; i < 600; ++i) {
        game.RunFrames(1);
        const bool now = CommonTips() > 0;
        // The tip stays up for a number of frames, so only the change from hidden to shown is
        // counted. Counting frames would turn one tip into many.
        if (now && !was) ++shown;
        was = now;
    }
    EXPECT_GT(gm->score, 100.0f);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Frame()->highestScoreTip);
}

TEST_F(RunFrameTest, TheAdvertReviveIsOncePerRunEvenWithAnAdvertReady) {
    gm->SetTotalDiamond(100);
    game.RunFrames(40);
    ASSERT_TRUE(Die());
    // The advert's readiness comes back later; then the free revive is offered.
    game.RunFrames(15);
    EXPECT_FALSE(Frame()->FreeRevivalMasked());
    // Sixteen frames of the countdown have gone by, the fifteen above and the one in which the
    // offer appeared, about 0.53 s.
    EXPECT_NEAR(Frame()->RevivalTimeLeft(), RunFrameWrapper::kRevivalSeconds - 15.0f / 30.0f - 1.0f / 30.0f, 0.1f);
    Press("RevivalFreeBtn");
    EXPECT_FALSE(Frame()->RevivalTimerRunning()) << "the offer waits for the advert";
    // The desktop host's test advert runs to its end.
    ASSERT_TRUE(Until([&] { return gm->life > 0.0f; }, 120));
    EXPECT_EQ(Frame()->revivalCount, 1);
    EXPECT_FALSE(Frame()->RevivalShown());
    // Protects the runner again after the revive, so that the second death is the one Die() makes.
    runner->InvincibleForDistance(1.0e9f);
    game.RunFrames(60);

    ASSERT_TRUE(Die());
    game.RunFrames(15);
    EXPECT_TRUE(Frame()->FreeRevivalMasked()) << "an advert is ready, but this run had its advert revive";
    ASSERT_TRUE(Frame()->GetNode()->FindDeep("RevivalDiamond_Text"));
    // The advert revive cost no diamonds but still counted as a revive, so this one is number 1 in
    // the price table and costs 20. That leaves 80 of the 100 after the purchase below.
    EXPECT_EQ(Frame()->GetNode()->FindDeep("RevivalDiamond_Text")->GetComponent<Text>()->GetText(), "X20");
    // A press that gets past the mask is refused by the button itself.
    Press("RevivalFreeBtn");
    // A running timer shows the press was refused: an accepted one stops it while the advert
    // plays, as it did in the first offer.
    EXPECT_TRUE(Frame()->RevivalTimerRunning());
    EXPECT_EQ(Frame()->revivalCount, 1);
    Press("RevivalBuyBtn");
    EXPECT_EQ(gm->TotalDiamond(), 80);
    EXPECT_EQ(Frame()->revivalCount, 2);
    // The payment and the count change with the press, but life may take some frames to come back,
    // so it is waited for.
    ASSERT_TRUE(Until([&] { return gm->life > 0.0f; }, 60));
}

TEST_F(RunFrameTest, TooFewDiamondsBuyNothingAndTheTimerEndsTheRunNotGivenUp) {
    ASSERT_TRUE(Die());
    Press("RevivalBuyBtn");
    EXPECT_TRUE(Frame()->RevivalShown()) << "no diamonds: nothing bought";
    // Being the current frame is not enough: the result's fields are read only once the frame is
    // wired. The 200 frames, under seven seconds, leave time for the offer to run out.
    ASSERT_TRUE(Until([&] { return Result() && Result()->IsWired(); }, 200));
    EXPECT_FALSE(gm->isPlaying);
    EXPECT_EQ(Result()->resultScore, static_cast<int>(gm->score));
}

TEST_F(RunFrameTest, ATimerRunOutCanWinABoxAndGivingUpNeverDoes) {
    int boxesTimedOut = 0, boxesGivenUp = 0, boxesStored = 0;
    for (int run = 0; run < 6; ++run) {
        gm->distance = 500.0f;
        ASSERT_TRUE(Die()) << "run " << run << " playing " << gm->isPlaying << " life " << gm->life
                           << " status " << static_cast<int>(runner->playerStatus) << " frame "
                           << static_cast<int>(gm->GetTargetGuiFrameID());
        ASSERT_TRUE(Until([&] { return Result() && Result()->IsWired(); }, 200));
        // Which of the six runs win a box is not fixed, so the slot check follows the running
        // count of stored boxes instead of naming a run.
        boxesTimedOut += gm->IsTreasureBox;
        // A won box goes into one of the four endless-box slots while one is free.
        EXPECT_EQ(gm->IsTreasureBoxReceived, gm->IsTreasureBox && boxesStored < 4) << "run " << run;
        boxesStored += gm->IsTreasureBoxReceived;
        Press("RestartBtn");
        game.RunFrames(2);
        runner->InvincibleForDistance(1.0e9f);
    }
    for (int run = 0; run < 6; ++run) {
        game.RunFrames(10);
        gm->distance = 500.0f;
        Press("GiveUpBtn");
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        Press("GiveUpConfirmBtn");
        // Five frames are enough because giving up goes to the result without a revive offer to
        // wait out.
        ASSERT_TRUE(Until([&] { return Result() && Result()->IsWired(); }, 5));
        boxesGivenUp += gm->IsTreasureBox;
        Press("RestartBtn");
        game.RunFrames(2);
        runner->InvincibleForDistance(1.0e9f);
    }
    // At least one win is required with the timer; without it, a game that never gave out boxes
    // would also pass the zero for giving up.
    EXPECT_GT(boxesTimedOut, 0);
    EXPECT_GT(boxesStored, 0);
    EXPECT_EQ(boxesGivenUp, 0);
}

TEST_F(RunFrameTest, APropIsPaidForBeforeItIsUsed) {
    struct Case {
        int prop, owned, gold;
        bool used;
        int goldAfter, ownedAfter;
    } cases[] = {
        {0, 0, 100, false, 100, 0},  // neither owned nor affordable: not had for free
        {0, 1, 100, true, 100, 0},   // an owned copy goes first
        {0, 0, 700, true, 100, 0},   // else its price
        {1, 0, 300, true, 0, 0},     {3, 0, 899, false, 899, 0},
    };
    for (const Case& c : cases) {
        // The count is handed over as a difference from what the player holds now, so each case
        // starts from its own number whatever the case before left.
        UserController::Instance().SetTotalPropCount(c.prop, c.owned - gm->GetTotalPropCount(c.prop));
        gm->SetTotalGold(c.gold);
        gm->PropIndexList = {c.prop};
        NewRun(false);
        runner = gm->playerCtrl.Get();
        // Each prop leaves a different trace: an invincible distance, a gold coefficient of 5 or a
        // sprint time. The upper limit of a million keeps the 1.0e9 from SetUp from being taken
        // for the effect of prop 0.
        const bool used = c.prop == 0   ? runner->distanceInvincible > 0.0f && runner->distanceInvincible < 1.0e6f
                          : c.prop == 1 ? gm->PropGoldCoefficient == 5
                                        : runner->TimeSprint > 0.0f;
        EXPECT_EQ(used, c.used) << "prop " << c.prop << " owned " << c.owned << " gold " << c.gold;
        EXPECT_EQ(gm->TotalGold(), c.goldAfter) << "prop " << c.prop << " gold " << c.gold;
        EXPECT_EQ(gm->GetTotalPropCount(c.prop), c.ownedAfter);
        // The list is emptied even when the prop could not be paid for, so a refused prop is not
        // tried again in the next run.
        EXPECT_TRUE(gm->PropIndexList.empty());
        int bars = 0;
        for (auto& bar : Frame()->skillCountList)
            bars += bar->GetNode()->ActiveSelf();
        // The gold prop works without a countdown bar, so only the other props in use are expected
        // to show one.
        EXPECT_EQ(bars, c.used && c.prop != 1 ? 1 : 0) << "prop " << c.prop;
    }
}

TEST_F(RunFrameTest, APropNeitherOwnedNorAffordableIsMaskedInThePrepareFrame) {
    gm->SetTotalGold(300);
    gm->SwitchWrapper(GuiFrameID::PrepareFrameWrapper);
    game.RunFrames(2);
    auto* prepare = dynamic_cast<PrepareFrameWrapper*>(gm->GetFrameWrapper());
    ASSERT_TRUE(prepare);
    Node* root = prepare->GetNode();
    auto shown = [&](const char* name) { return root->FindDeep(name)->ActiveSelf(); };
    EXPECT_TRUE(shown("InvincibleToggleMask"));  // 600
    EXPECT_FALSE(shown("GoldToggleMask"));       // 300
    EXPECT_FALSE(shown("ScoreToggleMask"));
    EXPECT_TRUE(shown("SprintToggleMask"));  // 900
    Press("InvincibleToggleMask");
    EXPECT_EQ(CommonTips(), 1);
    // Ticking the gold prop reserves the 300: the score prop can no longer be had.
    root->FindDeep("GoldToggle")->GetComponent<Toggle>()->SetIsOn(true);
    game.RunFrames(1);
    // The counter shows what is left to spend, 300 less the reserved 300, while the player's real
    // total stays untouched.
    EXPECT_EQ(root->FindDeep("GoldCount_Text")->GetComponent<Text>()->GetText(), "0");
    EXPECT_TRUE(shown("ScoreToggleMask"));
    EXPECT_FALSE(shown("GoldToggleMask")) << "a ticked prop keeps its toggle";
    root->FindDeep("GoldToggle")->GetComponent<Toggle>()->SetIsOn(false);
    game.RunFrames(1);
    EXPECT_FALSE(shown("ScoreToggleMask"));
    EXPECT_EQ(gm->TotalGold(), 300) << "a reservation spends nothing";
}

TEST_F(RunFrameTest, ThePrepareFramesBoxRowOpensAndFastOpensTheWonBoxes) {
    ASSERT_TRUE(gm->AddEndlessBox());
    gm->SwitchWrapper(GuiFrameID::PrepareFrameWrapper);
    game.RunFrames(2);
    auto* prepare = dynamic_cast<PrepareFrameWrapper*>(gm->GetFrameWrapper());
    ASSERT_TRUE(prepare);
    ASSERT_EQ(prepare->EndlessBoxItems().size(), 4u);
    Node* root = prepare->GetNode();
    auto status = [&](int i) { return prepare->EndlessBoxItems()[static_cast<size_t>(i)].Get()->Status(); };
    // Asks for the whole chain of parents, so an item inside a hidden panel counts as hidden even
    // if its own flag is on.
    auto shown = [&](const char* name) { return root->FindDeep(name)->ActiveInHierarchy(); };
    EXPECT_EQ(status(0), EndlessBoxStatus::CanOpen);
    EXPECT_EQ(status(1), EndlessBoxStatus::Unavailable);
    EXPECT_FALSE(shown("FastOpenBoxTipBg"));
    // A box won while the frame is open shows at once, in the next empty slot.
    ASSERT_TRUE(gm->AddEndlessBox());
    game.RunFrames(1);
    EXPECT_EQ(status(1), EndlessBoxStatus::CanOpen);

    Press("EndlessBoxItem_0");
    EXPECT_EQ(status(0), EndlessBoxStatus::Opening);
    EXPECT_EQ(status(1), EndlessBoxStatus::Normal) << "one box opens at a time";
    Press("EndlessBoxItem_1");
    EXPECT_EQ(CommonTips(), 1) << "a waiting box says another is opening";
    EXPECT_FALSE(shown("FastOpenBoxTipBg"));
    // The same press means something else by now: the first started the box, and pressing one that
    // is opening asks whether to finish it for diamonds.
    Press("EndlessBoxItem_0");
    ASSERT_TRUE(shown("FastOpenBoxTipBg"));
    EXPECT_EQ(prepare->fastOpenBoxDiamond, 36);
    EXPECT_EQ(root->FindDeep("FastOpenBoxDiamond_Text")->GetComponent<Text>()->GetText(), "X36");
    Press("CloseTip");
    EXPECT_FALSE(shown("FastOpenBoxTipBg"));

    // Short of diamonds: refused, the box keeps opening, nothing is spent.
    gm->SetTotalDiamond(35);
    Press("EndlessBoxItem_0");
    Press("FastOpenBuyBtn");
    EXPECT_FALSE(shown("FastOpenBoxTipBg"));
    EXPECT_EQ(status(0), EndlessBoxStatus::Opening);
    EXPECT_EQ(gm->TotalDiamond(), 35);
    // Enough: paid, collected, the reward frame shows the box's prizes and the
    // waiting box may start.
    gm->SetTotalDiamond(40);
    // The refused purchase closed the tip, so the box has to be pressed again before the buy
    // button can be used. This time 40 diamonds cover the 36 and leave 4.
    Press("EndlessBoxItem_0");
    Press("FastOpenBuyBtn");
    EXPECT_EQ(gm->TotalDiamond(), 4);
    EXPECT_EQ(status(0), EndlessBoxStatus::Unavailable);
    EXPECT_EQ(status(1), EndlessBoxStatus::CanOpen);
    int rewardFrames = 0;
    for (Node* o : GuiController::Instance().Overlays())
        if (o->GetComponent<RewardFrameWrapper>()) ++rewardFrames;
    EXPECT_EQ(rewardFrames, 1);
}

TEST_F(RunFrameTest, ThePrepareFramesGoldCounterOpensTheShopOnItsGoldPage) {
    // Sets a page other than the expected one first. shopType is static and could otherwise
    // already hold the right page, and the test would pass without the counter choosing it.
    ShopFrameWrapper::shopType = 3;
    gm->SwitchWrapper(GuiFrameID::PrepareFrameWrapper);
    game.RunFrames(2);
    Press("GoldDetailBg");
    game.RunFrames(2);
    auto* shop = dynamic_cast<ShopFrameWrapper*>(gm->GetFrameWrapper());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->curToggleIndex, 1);
}

TEST_F(RunFrameTest, GoingToTheBackgroundPausesALiveRunButNotADeadOne) {
    game.RunFrames(10);
    gm->OnApplicationPause(true);
    game.RunFrames(1);
    EXPECT_TRUE(Frame()->GiveUpShown());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    gm->OnApplicationPause(false);
    // Frames go on running at time scale 0, so this would show a panel that closes by itself on
    // the return.
    game.RunFrames(5);
    EXPECT_TRUE(Frame()->GiveUpShown()) << "back in the foreground the panel waits";
    Press("GiveUpCancelBtn");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Frame()->GiveUpShown());
    ASSERT_TRUE(Die());
    gm->OnApplicationPause(true);
    game.RunFrames(1);
    EXPECT_FALSE(Frame()->GiveUpShown());
    // Time must not stop for a dead runner, or the countdown of the revive offer would stand still
    // with it.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Press("GiveUpBtn");
    EXPECT_FALSE(Frame()->GiveUpShown()) << "no pause while dead";
}

TEST_F(RunFrameTest, TheResultCreditsTheCoefficientsOnceAndSavesEachChange) {
    UserController& users = UserController::Instance();
    gm->SetGoldCoefficient(30);
    gm->SetTotalGold(1300);
    gm->PropIndexList = {1};  // +5 % gold for 300
    NewRun();
    ASSERT_EQ(gm->PropGoldCoefficient, 5);
    // The prop's 300 is taken as the run starts, so the result is added to 1000 and not to 1300.
    ASSERT_EQ(gm->TotalGold(), 1000);
    game.RunFrames(30);
    gm->gold = 199;
    gm->score = 100.6f;
    // checkID goes up by one with each save. It is read before the run ends, so the difference
    // counts exactly the saves the result makes.
    const uint32_t saves = users.userInfo.checkID;
    Press("GiveUpBtn");
    Press("GiveUpConfirmBtn");
    ASSERT_TRUE(Until([&] { return Result() && Result()->IsWired(); }, 5));
    game.RunFrames(1);
    ResultFrameWrapper* result = Result();
    EXPECT_EQ(result->totalGoldCoefficient, 35);
    // Integer arithmetic: 199 * 35 / 100 is 69.65, cut to 69, and 199 + 69 = 268. The score of
    // 100.6 is cut to 100 in the same way.
    EXPECT_EQ(result->resultGold, 199 + 199 * 35 / 100);  // 268
    EXPECT_EQ(result->resultScore, 100);
    EXPECT_EQ(gm->TotalGold(), 1268);
    EXPECT_EQ(gm->HighestScore(), 100);
    EXPECT_TRUE(result->isNewBest);
    EXPECT_EQ(users.userInfo.checkID, saves + 2) << "one save for the best score, one for the gold";
    // What the store holds is what a killed process would read back.
    UserInfo stored;
    // Read into a fresh record, so the values can only come from the store and not from the live
    // user data.
    ASSERT_TRUE(FromJson(PlayerPrefs::GetString("data_" + gm->UserID), stored));
    EXPECT_EQ(stored.totalGold, 1268);
    EXPECT_EQ(stored.highestScore, 100);
    game.RunFrames(60);
    EXPECT_EQ(gm->TotalGold(), 1268) << "credited once";
    EXPECT_EQ(result->GetNode()->FindDeep("ResultGold")->GetComponent<Text>()->GetText(), "268");

    // The advert doubles the gold once more.
    Press("AdvConfirmBtn");
    // The advert adds the 268 a second time: 1268 + 268 = 1536 in total, and the frame then shows
    // 536 for the run.
    ASSERT_TRUE(Until([&] { return gm->TotalGold() == 1536; }, 120));
    EXPECT_EQ(result->GetNode()->FindDeep("ResultGold")->GetComponent<Text>()->GetText(), "536");

    // A restart has no props and leaves nothing of the last result behind.
    const size_t nodes = LiveNodes();
    Press("RestartBtn");
    game.RunFrames(2);
    EXPECT_EQ(gm->PropGoldCoefficient, 0);
    EXPECT_TRUE(gm->isPlaying);
    game.RunFrames(10);
    Press("GiveUpBtn");
    Press("GiveUpConfirmBtn");
    ASSERT_TRUE(Until([&] { return Result() && Result()->IsWired(); }, 5));
    game.RunFrames(2);
    // Only the player's own 30 is left; the 5 of the prop ended with the run it was bought for.
    EXPECT_EQ(Result()->totalGoldCoefficient, 30);
    // Both counts are taken with a result frame open, so they compare like with like: any node the
    // restart or the second result left behind would make this one larger.
    EXPECT_EQ(LiveNodes(), nodes);
}

}  // namespace
