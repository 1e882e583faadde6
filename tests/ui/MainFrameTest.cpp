// The main menu in the booted game, over the park: the trailer opens only web
// addresses from the server's reply; a double tap on the race loads it once; the
// building entry starts the building mode once; the advert entry hides at the
// day's allowance; the sound switches are stored and obeyed at once; the red
// points follow the rewards (a claim, a day change); the missions and welfare
// panels open, mask the character and hand its taps back when they close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "economy/AdsController.h"
#include "economy/AdsRewardPanel.h"
#include "economy/WelfareController.h"
#include "online/SDKManagerCopy.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "run/camera/CameraController.h"
#include "run/runner/PlayerController.h"
#include "tests/harness/BootedGame.h"
#include "ui/CommonTool.h"
#include "ui/GuiController.h"
#include "ui/MainFrameWrapper.h"

namespace {

using engine::Node;
using engine::test::BootedGame;

// Drives the menu through its nodes: a test raises a button's click event by node name, runs
// frames where the effect needs them, then checks node visibility, the manager's flags or the
// active frame. SetUp takes each fixture test from boot through the playground to a live menu on a
// fixed date, so game, gm and menu are ready when the body starts. Clicks are raised directly on
// the button; the last test also queues taps at a screen point, because the character is not a
// button of the menu. The address table runs without the fixture and boots nothing.
class MainFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Start();
        // A fatal assertion in SetUp keeps the test body from running, so the bodies can use gm
        // and menu without checking them again.
        ASSERT_TRUE(game.UntilRunning());
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        // Noon on 1 August 2026 gives the day-based rules a known start; the sign-in test later
        // steps to noon on 2 August.
        DateTime t{};
        ASSERT_TRUE(TimeController::MakeDateTime(2026, 8, 1, 12, 0, 0, t));
        TimeController::Instance().InitTime(t);
        gm->GoToPlayground(false);
        // The menu may take several frames to appear; the limit of 200 turns a menu that never
        // comes into a failed assertion instead of an endless loop.
        for (int i = 0; i < 200 && !gm->IsWrapperActive(GuiFrameID::MainFrameWrapper); ++i)
            game.RunFrames(1);
        ASSERT_TRUE(gm->IsWrapperActive(GuiFrameID::MainFrameWrapper));
        game.RunFrames(2);
        // The cast gives null if another frame is the current one, and the next assertion catches
        // that.
        menu = dynamic_cast<MainFrameWrapper*>(gm->GetFrameWrapper());
        ASSERT_NE(menu, nullptr);
    }
    // The opener is static and outlives the fixture, while the trailer test installs a lambda that
    // refers to its own locals. Clearing it keeps a later test from calling into a finished one.
    void TearDown() override { MainFrameWrapper::openUrl = nullptr; }

    Node* Find(const char* name) const { return CommonTool::GetNodeByName(menu->GetNode(), name); }
    // A name that is not found reads as not shown, so a negative check holds for a missing node as
    // well as for a hidden one.
    bool Shown(const char* name) const {
        Node* n = Find(name);
        return n && n->ActiveInHierarchy();
    }
    // Raises the event itself, with no touch and no hit test. The assertion leaves only this
    // helper, not the calling test, and the named node has to carry a Button.
    void Press(const char* name) {
        Node* n = Find(name);
        ASSERT_NE(n, nullptr) << name;
        n->GetComponent<engine::Button>()->onClick.Raise();
    }

    // gtest builds a new fixture object for each test, so each one boots its own game and no state
    // of the manager is carried over through this member.
    BootedGame game{BootedGame::Options{}};
    GameManager* gm = nullptr;
    MainFrameWrapper* menu = nullptr;
};

// The rows cover three rules: the scheme is http or https in either letter case, a host must
// follow the slashes, and a space or line break anywhere, even in front, refuses the address.
TEST(MainFrameAddress, OnlyWebAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool open;
    } cases[] = {
        {"https://video.example.com/trailer.mp4", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"https://", false},
        {"http:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--x", false},
        {" https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainFrameWrapper::IsWebAddress(c.url), c.open) << c.url;
}

TEST_F(MainFrameTest, TheTrailerOpensOnlyAWebAddress) {
    std::vector<std::string> opened;
    // Stands in for the real opener and records each address; returning true reports the address
    // as opened.
    MainFrameWrapper::openUrl = [&](std::string_view u) {
        opened.emplace_back(u);
        return true;
    };
    gm->IsVideo = true;
    gm->VideoURL = "file:///home/player/.ssh/id_rsa";
    Press("AnimationImgBg");
    EXPECT_TRUE(opened.empty());
    gm->VideoURL = "https://video.example.com/trailer";
    Press("AnimationImgBg");
    // Comparing the whole list also proves that the second press did not bring the refused file
    // address along.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://video.example.com/trailer"}));
}

TEST_F(MainFrameTest, ADoubleTapOnTheRaceLoadsItOnce) {
    int raceLoads = 0;
    // The comparison adds 1 for the race scene and 0 for any other, so other scene loads do not
    // disturb the count.
    game.GetEngine().Scenes().sceneLoaded.Add([&](engine::Scene& s) { raceLoads += s.Name() == "SceneRace"; });
    Node* race = Find("RacingImgBg");
    ASSERT_NE(race, nullptr);
    auto* btn = race->GetComponent<engine::Button>();
    // No frame runs between the two clicks, so the first one has to block the second immediately,
    // not on a later update.
    btn->onClick.Raise();
    btn->onClick.Raise();
    // Waits at most 200 frames; the check after the loop tells a change that never finished from
    // one that ended in the wrong scene.
    for (int i = 0; i < 200 && gm->IsChangingScene(); ++i)
        game.RunFrames(1);
    EXPECT_FALSE(gm->IsChangingScene());
    EXPECT_EQ(game.GetEngine().Scenes().ActiveSceneName(), "SceneRace");
    EXPECT_EQ(raceLoads, 1);
}

TEST_F(MainFrameTest, TheBuildingEntryWorksOncePerMenu) {
    Press("PlaygroundImgBg");
    EXPECT_TRUE(menu->isLock);
    EXPECT_TRUE(gm->isInFunGround);
    EXPECT_TRUE(Shown("MainMask"));
    // A second tap before the camera arrives does not start the move again.
    gm->isInFunGround = false;
    // The flag was cleared by hand just above. If this press were handled like the first, it would
    // be true again, so it staying false shows that the press was ignored.
    Press("PlaygroundImgBg");
    EXPECT_FALSE(gm->isInFunGround);
    game.RunFrames(60);
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::PlaygroundFrameWrapper));
}

TEST_F(MainFrameTest, TheAdvertEntryHidesAtTheDaysAllowance) {
    SDKManagerCopy::Instance()->OpenAD = true;
    AdsController& ads = AdsController::Instance();
    // The argument is an amount to add, not a new total: the loop ends only because each call
    // raises the count by one.
    while (gm->MainAdsRewardCount() < MainFrameWrapper::kMaxMainAds - 1)
        ads.SetMainAdsRewardCount(1);
    menu->RefreshAdvEntry();
    ASSERT_EQ(gm->MainAdsRewardCount(), 7);
    EXPECT_TRUE(Shown("AdvImgBg"));
    EXPECT_TRUE(Find("AdvImgBg")->GetComponent<engine::Button>()->IsInteractable());
    // Takes the count from 7 to 8. The test does not refresh the entry itself here, so the
    // finished-advert event must do it.
    ads.SetMainAdsRewardCount(1);
    gm->onAdsFinished.Raise();
    EXPECT_FALSE(Shown("AdvImgBg"));
    // A channel without adverts: hidden whatever the count.
    SDKManagerCopy::Instance()->OpenAD = false;
    // Adding the negative of the count brings it back to 0, so the allowance can no longer be what
    // hides the entry.
    ads.SetMainAdsRewardCount(-gm->MainAdsRewardCount());
    menu->RefreshAdvEntry();
    EXPECT_FALSE(Shown("AdvImgBg"));
}

TEST_F(MainFrameTest, TheSoundSwitchesAreStoredAndObeyedAtOnce) {
    Press("SetupImg");
    EXPECT_TRUE(Shown("SetUpContentBg"));
    PlayerController* player = gm->playerCtrl.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsMouseButtonMask);
    // The starting values are read instead of assumed, so the checks hold whether the switches
    // begin on or off.
    const bool music = gm->MusicBackground();
    const bool effects = gm->MusicEffect();
    Press("MusicBgOff");
    EXPECT_EQ(gm->MusicBackground(), !music);
    // No frame has run since the press, so the switch must redraw inside the click itself.
    EXPECT_EQ(Shown("MusicBgOn"), !music);
    Press("MusicEffectOff");
    EXPECT_EQ(gm->MusicEffect(), !effects);
    EXPECT_EQ(Shown("MusicEffectOn"), !effects);
    Press("MusicBgOff");
    EXPECT_EQ(gm->MusicBackground(), music);
    EXPECT_EQ(Shown("MusicBgOn"), music);
    Press("CloseSetUp");
    EXPECT_FALSE(Shown("SetUpContentBg"));
    EXPECT_FALSE(player->IsMouseButtonMask);
}

TEST_F(MainFrameTest, CountersFollowTheRecord) {
    // Neither a frame nor an event follows from the test, so setting the gold must update the
    // label by itself; the coefficient below gets its event raised by hand.
    gm->SetTotalGold(gm->TotalGold() + 1234);
    const std::string gold = Find("GoldCount_Text")->GetComponent<engine::Text>()->GetText();
    EXPECT_EQ(gold, std::to_string(gm->TotalGold()));
    gm->SetGoldCoefficient(15);
    gm->onCoefficientChanged.Raise();
    EXPECT_EQ(Find("GoldCoefficient_Text")->GetComponent<engine::Text>()->GetText(), "+15%");
}

TEST_F(MainFrameTest, TheWelfareRedPointGoesWithTheSignInAndComesBackNextDay) {
    ASSERT_TRUE(gm->CanSignIn());
    gm->onRedPointChanged.Raise();
    EXPECT_TRUE(Shown("WelfareRedPoint"));
    Press("WelfareImgBg");
    game.RunFrames(2);
    ASSERT_TRUE(menu->IsPanelShown("WelfarePanel"));
    EXPECT_TRUE(gm->playerCtrl->IsMouseButtonMask);
    // The reward is claimed on the manager, not through the panel's button, so the menu has to
    // notice a claim made elsewhere.
    gm->GetSignInReward();
    game.RunFrames(2);
    ASSERT_FALSE(gm->CanGetMonthCardReward());  // a new player has no month card
    EXPECT_FALSE(Shown("WelfareRedPoint"));
    // The panel closes itself; the character has its taps back.
    Node* close = CommonTool::GetNodeByName(menu->GetNode()->FindChild("WelfarePanel"), "CloseWelfare");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.Raise();
    game.RunFrames(2);
    EXPECT_FALSE(menu->IsPanelShown("WelfarePanel"));
    EXPECT_FALSE(gm->playerCtrl->IsMouseButtonMask);
    // The next day the sign-in is due again.
    DateTime t{};
    ASSERT_TRUE(TimeController::MakeDateTime(2026, 8, 2, 12, 0, 0, t));
    TimeController::Instance().InitTime(t);
    gm->onRedPointChanged.Raise();
    EXPECT_TRUE(gm->CanSignIn());
    EXPECT_TRUE(Shown("WelfareRedPoint"));
    // Shown again, the panel is the same one.
    Press("WelfareImgBg");
    EXPECT_TRUE(menu->IsPanelShown("WelfarePanel"));
}

TEST_F(MainFrameTest, EntriesLeadToTheirFrames) {
    struct Case {
        const char* button;
        GuiFrameID frame;
    } cases[] = {
        {"EndlessImgBg", GuiFrameID::PrepareFrameWrapper},
        {"ShopImgBg", GuiFrameID::ShopFrameWrapper},
        {"Cloth", GuiFrameID::FittingRoomFrameWrapper},
        {"GrowUpImg", GuiFrameID::GrowUpFrameWrapper},
    };
    for (const Case& c : cases) {
        // Each entry leaves the menu, so each round goes back to it first and fetches the pointer
        // again instead of relying on the one from the previous round.
        gm->SwitchWrapper(GuiFrameID::MainFrameWrapper);
        game.RunFrames(2);
        menu = dynamic_cast<MainFrameWrapper*>(gm->GetFrameWrapper());
        ASSERT_NE(menu, nullptr) << c.button;
        Press(c.button);
        game.RunFrames(2);
        EXPECT_TRUE(gm->IsWrapperActive(c.frame)) << c.button;
    }
}

TEST_F(MainFrameTest, ATapOnTheCharacterOpensTheFittingRoomUnlessSettingsAreOver) {
    PlayerController* player = gm->playerCtrl.Get();
    ASSERT_NE(player, nullptr);
    Node* camNode = CameraController::Instance().MainCamera();
    auto* cam = camNode ? camNode->GetComponent<engine::Camera>() : nullptr;
    ASSERT_NE(cam, nullptr);
    engine::InputSystem& input = engine::InputSystem::Instance();
    if (input.ScreenSize().x <= 0) input.SetScreenSize(540, 960);  // headless: no window gave one
    const glm::ivec2 screen = input.ScreenSize();
    // The middle of the character's body on the screen.
    const glm::vec3 at = cam->WorldToScreenPoint(player->GetNode()->Position() + glm::vec3(0.0f, 0.9f, 0.0f),
                                                 screen.x, screen.y);
    Press("SetupImg");
    // The tap is queued for the next frame, and the four frames run below leave time for it to be
    // handled. The same point serves both taps, so the open settings are the only intended
    // difference between them.
    input.QueueTap(engine::Time::FrameCount() + 1, glm::vec2(at));
    game.RunFrames(4);
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::MainFrameWrapper));
    Press("CloseSetUp");
    input.QueueTap(engine::Time::FrameCount() + 1, glm::vec2(at));
    game.RunFrames(4);
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::FittingRoomFrameWrapper));
}

}  // namespace
