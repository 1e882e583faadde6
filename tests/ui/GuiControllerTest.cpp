// The frame registry: one current frame with a history, going back, overlays
// that survive frame switches, the save-failure notice, a frame whose template
// is missing, and the paths of every frame and list entry.
#include "platform/data/Resources.h"
#include "platform/ui/Canvas.h"
#include "tests/ui/UiFixture.h"
#include "ui/GuiFrameWrapper.h"
#include "ui/SaveFailFrameWrapper.h"

using namespace engine;

namespace ui_test {
namespace {

using GuiControllerTest = UiFixture;

// Drives the frame registry through the game manager and then looks into its public state: the
// paths, the cached templates, the history stack, the overlays and the save-failure notice.
// Switching to a frame replaces the current one and remembers the frame that was left; switching
// to Null goes back one step and uses that entry up. Overlays are kept apart from this, so a
// switch leaves them alone. Most checks come after a stepped frame, because replaced nodes are
// destroyed with a delay. Raw pointers serve to compare identity, and Ref to see whether a node is
// still alive.
TEST_F(GuiControllerTest, EveryFrameAndListEntryHasALayoutThatLoads) {
    for (const auto& [id, path] : Gui().guiFrameDict) {
        EXPECT_EQ(path, "GUI/GuiWrapper/" + std::string(EnumToName(id)));
        auto t = Gui().GetGuiFrame(id);
        ASSERT_TRUE(t) << path;
        EXPECT_EQ(Gui().GetGuiFrame(id), t) << "cached";
    }
    EXPECT_EQ(Gui().guiFrameDict.size(), 14u);
    EXPECT_EQ(Gui().guiFrameDict.count(GuiFrameID::Null), 0u);
    for (const char* name : {"DiamondItem", "GoldItem", "PropItem", "MissionItem", "EquipItem", "PetItem",
                             "EquipTipItem", "Equip", "RewardItem"}) {
        EXPECT_EQ(Gui().guiItemDict.at(name), std::string("GUI/GuiItem/") + name);
        Node* copy = gm->GetGuiItem(name);
        ASSERT_NE(copy, nullptr) << name;
        EXPECT_NE(gm->GetGuiItem(name), copy) << "a new copy each time";
    }
}

TEST_F(GuiControllerTest, TheRootIsACanvasOnTheInterfaceCameraKeptAcrossLoads) {
    Node* root = Gui().root.Get();
    ASSERT_NE(root, nullptr);
    auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    // The interface camera is expected to be the first child of the manager's node, so the order
    // of those children matters.
    EXPECT_EQ(canvas->WorldCamera(), gm->GetNode()->Child(0));
    // Nodes in the persistent scene are not removed when another scene is loaded.
    EXPECT_EQ(root->GetScene(), &engine.Scenes().PersistentScene());
    ASSERT_NE(EventSystem::Current(), nullptr);
}

TEST_F(GuiControllerTest, GoingBackFromTheShopMakesAFreshMainFrame) {
    gm->SwitchWrapper(GuiFrameID::MainFrameWrapper);
    Frame();
    // A Ref turns false once its node is destroyed, which a plain pointer could not show.
    Ref<Node> firstMain(Gui().CurWrapper());
    gm->SwitchWrapper(GuiFrameID::ShopFrameWrapper);
    Frame();
    EXPECT_FALSE(firstMain) << "the main frame is destroyed when the shop opens";
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::ShopFrameWrapper));
    // While the shop is open this names the frame that going back leads to.
    EXPECT_EQ(gm->GetTargetGuiFrameID(), GuiFrameID::MainFrameWrapper);
    Ref<Node> shop(Gui().CurWrapper());
    // Null is not a frame of its own but the request to go back.
    gm->SwitchWrapper(GuiFrameID::Null);
    Frame();
    EXPECT_FALSE(shop);
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::MainFrameWrapper));
    EXPECT_NE(Gui().CurWrapper(), nullptr);
    // Going back uses up the entry for the main frame and does not add the shop, so a second step
    // back cannot return to it.
    EXPECT_TRUE(Gui().guiFrameIDStack.empty());
}

TEST_F(GuiControllerTest, AFrameShownTwiceIsInTheHistoryOnce) {
    gm->SwitchWrapper(GuiFrameID::MainFrameWrapper);
    // Showing the current frame again must not pile up entries, or the player would have to go
    // back several times through the same frame.
    gm->SwitchWrapper(GuiFrameID::MainFrameWrapper);
    Frame();
    ASSERT_EQ(Gui().guiFrameIDStack.size(), 1u);
    EXPECT_EQ(Gui().guiFrameIDStack[0], GuiFrameID::MainFrameWrapper);
    gm->SwitchWrapper(GuiFrameID::Null);
    Frame();
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::MainFrameWrapper));
    EXPECT_TRUE(Gui().guiFrameIDStack.empty());
    // Back with an empty history stays where it is.
    Node* cur = Gui().CurWrapper();
    gm->SwitchWrapper(GuiFrameID::Null);
    Frame();
    EXPECT_EQ(Gui().CurWrapper(), cur);
}

TEST_F(GuiControllerTest, OverlaysSurviveFrameSwitchesButNotClearUI) {
    gm->SwitchWrapper(GuiFrameID::MainFrameWrapper);
    // One overlay is a message box and the other a full frame added with AddWrapper, so both ways
    // of adding one are covered.
    gm->ShowCommonTip("Text_00025", true, nullptr, nullptr);
    gm->AddWrapper(GuiFrameID::ShopFrameWrapper);
    Frame();
    // Only the main frame is replaced here; the two overlays stay, as the count below shows.
    gm->SwitchWrapper(GuiFrameID::PrepareFrameWrapper);
    Frame();
    ASSERT_EQ(Gui().Overlays().size(), 2u);
    EXPECT_NE(Find("CommonTipWithBtn_Text"), nullptr);
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::PrepareFrameWrapper));
    // Read before clearing, because one log line is expected for each child of the root, whether
    // it is the current frame or an overlay.
    const size_t children = Gui().root->ChildCount();
    Gui().ClearUI();
    Frame();
    EXPECT_EQ(Gui().root->ChildCount(), 0u);
    EXPECT_EQ(CountLogged("clear.........."), static_cast<int>(children));
    EXPECT_TRUE(Logged("clear..........CommonTipFrameWrapper"));
    // Clearing also forgets the current frame and the history, so there is nothing left to go back
    // to.
    EXPECT_FALSE(gm->IsWrapperActive(GuiFrameID::PrepareFrameWrapper));
    EXPECT_EQ(gm->GetFrameWrapper(), nullptr);
    EXPECT_TRUE(Gui().guiFrameIDStack.empty());
}

TEST_F(GuiControllerTest, AFrameWithoutItsTemplateLeavesNoCurrentFrame) {
    gm->SwitchWrapper(GuiFrameID::MainFrameWrapper);
    Frame();
    Gui().guiFrameDict[GuiFrameID::ShopFrameWrapper] = "GUI/GuiWrapper/NoSuchFrame";
    // A cached template would be used without looking at the path, so it has to go for the wrong
    // path to be tried.
    Gui().frameResourceDict.erase(GuiFrameID::ShopFrameWrapper);
    gm->SwitchWrapper(GuiFrameID::ShopFrameWrapper);
    Frame();
    // The message names the frame's id, not its path, and is matched letter for letter, spelling
    // included.
    EXPECT_TRUE(Logged("Can not load reousce:ShopFrameWrapper"));
    EXPECT_EQ(gm->GetFrameWrapper(), nullptr) << "the destroyed main frame counts as none";
    EXPECT_FALSE(gm->IsWrapperActive(GuiFrameID::MainFrameWrapper));
    // A failed load must not leave an empty entry, which later requests could take for a loaded
    // template.
    EXPECT_EQ(Gui().frameResourceDict.count(GuiFrameID::ShopFrameWrapper), 0u) << "nothing cached";
    // The main frame was left for the shop: going back shows it again.
    ASSERT_EQ(Gui().guiFrameIDStack.size(), 1u);
    gm->SwitchWrapper(GuiFrameID::Null);
    Frame();
    EXPECT_TRUE(gm->IsWrapperActive(GuiFrameID::MainFrameWrapper));
}

TEST_F(GuiControllerTest, TheSaveFailureNoticeIsShownOnceAndStopsTheGame) {
    // Hiding a notice that is not there must leave the time scale alone.
    gm->ShowSaveFailWrapper(false);  // none shown: nothing changes
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    gm->ShowSaveFailWrapper(true);
    Frame();
    SaveFailFrameWrapper* notice = Gui().saveFailFrameWrapper.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // The time scale is 0 during these frames, so the pop-in has to run on unscaled time to reach
    // its full size.
    Frame(20);  // the pop-in has ended at scale 1
    Node* body = Find("SaveFailContentBg");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->LocalScale().x, 1.0f);
    gm->ShowSaveFailWrapper(true);  // again: the same notice pops in anew
    Frame(2);
    // Same wrapper and still one overlay: a repeated failure restarts the animation instead of
    // stacking a second notice.
    EXPECT_EQ(Gui().saveFailFrameWrapper.Get(), notice);
    EXPECT_EQ(Gui().Overlays().size(), 1u);
    EXPECT_LT(body->LocalScale().x, 0.5f) << "the pop-in started over from 0";
    Frame(20);
    nullAudio->ClearPlayed();
    // The button has to answer while the game is stopped, because it is the player's way to try
    // the save again.
    EXPECT_TRUE(Tap("SaveFailBtn"));
    // No record is loaded in this test: the save is asked for and declines.
    EXPECT_TRUE(Logged("The player record is not loaded; nothing saved")) << "the button saves again";
    ASSERT_FALSE(nullAudio->Played().empty());
    EXPECT_EQ(nullAudio->Played().back().clip, "ClickButton");
    EXPECT_NE(Gui().saveFailFrameWrapper.Get(), nullptr) << "the notice stays until it is removed";
    // Removing the notice is also what sets the game going again, from 0 back to 1.
    gm->ShowSaveFailWrapper(false);
    Frame();
    EXPECT_EQ(Gui().saveFailFrameWrapper.Get(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Gui().Overlays().empty());
}

TEST_F(GuiControllerTest, TheCountdownReachesOnlyTheRunFrame) {
    // Overrides just the countdown and counts its calls; the arguments do not matter for this
    // check.
    struct CountingFrame : GuiFrameWrapper {
        int calls = 0;
        void StartCountDown(float, ItemClipID) override { ++calls; }
    };
    gm->SwitchWrapper(GuiFrameID::MainFrameWrapper);
    Frame();
    auto* frame = Gui().CurWrapper()->AddComponent<CountingFrame>();
    // The registry asks the current frame's first frame component: put ours first
    // by removing the layout's.
    engine.DestroyImmediate(Gui().CurWrapper()->GetComponent<GuiFrameWrapper>());
    frame->id = GuiFrameID::MainFrameWrapper;
    gm->StartCountDown(5, ItemClipID::ClipMagnet);
    EXPECT_EQ(frame->calls, 0);
    // The same component receives the second call only because its id has changed, so the id alone
    // decides whether the countdown is passed on.
    frame->id = GuiFrameID::RunFrameWrapper;
    gm->StartCountDown(5, ItemClipID::ClipMagnet);
    EXPECT_EQ(frame->calls, 1);
}

}  // namespace
}  // namespace ui_test
