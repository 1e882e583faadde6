// The common dialogs: the message box with a text key or a finished text, its
// buttons and sounds, the box that fades out while the game stands still, and
// the loading frame that completes a scene change at exactly 100.
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"
#include "ui/CommonTipFrameWrapper.h"
#include "ui/LoadingFrameWrapper.h"

using namespace engine;

namespace ui_test {
namespace {

using DialogsTest = UiFixture;

// Shows the message box and the loading frame through the game manager, steps frames and then
// reads the result from the node tree by element name. Buttons are mostly pressed through Tap, and
// their effect is seen in counters, in the overlay list and in the sounds the null audio recorded.
// TextOf gives the same placeholder for a missing node and for a node without a Text, so a wrong
// name shows up as a readable mismatch and not as a null access.
std::string TextOf(Node* n) {
    auto* t = n ? n->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : "<no text>";
}

TEST_F(DialogsTest, AMessageIsATextKeyOrAFinishedText) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // The first message is a key and is replaced by its table text; the second matches no key and
    // is shown as it is.
    for (const Case& c :
         {Case{"Text_00025", "Your progress could not be saved. Check your connection and try again."},
          Case{"Nothing to claim today.", "Nothing to claim today."}}) {
        gm->ShowCommonTip(c.message, false, nullptr, nullptr);
        Frame();
        EXPECT_EQ(TextOf(Find("CommonTipWithBtn_Text")), c.shown) << c.message;
        EXPECT_EQ(TextOf(Find("DoubleConfirmBtn_Text")), "OK");
        EXPECT_EQ(TextOf(Find("DoubleCancelBtn_Text")), "Cancel");
        // The box of this round has to be gone before the next one opens, or the lookups by name
        // could read the old text.
        Gui().ClearUI();
        Frame();
    }
}

TEST_F(DialogsTest, TheButtonsRunTheirActionCloseAndSound) {
    struct Case {
        bool single;
        const char* button;
        int confirms, cancels;
        const char* sound;
    };
    // The flag chooses between one button and two. Both confirm buttons share a sound, while
    // cancel has its own.
    for (const Case& c : {Case{true, "SingleConfirmBtn", 1, 0, "ClickButton"},
                          Case{false, "DoubleConfirmBtn", 1, 0, "ClickButton"},
                          Case{false, "DoubleCancelBtn", 0, 1, "Back"}}) {
        // Fresh counters for each round; the actions refer to them directly, so the box must not
        // outlive the round.
        int confirms = 0, cancels = 0;
        gm->ShowCommonTip(
            "Text_00025", c.single, [&] { ++confirms; }, [&] { ++cancels; });
        Frame();
        EXPECT_EQ(Find("SingleConfirmBtn") != nullptr, c.single);
        EXPECT_EQ(Find("DoubleCancelBtn") != nullptr, !c.single);
        // This is the background of the box without buttons, so the two kinds are never shown
        // together.
        EXPECT_EQ(Find("CommonTipContentBgWithoutBtn"), nullptr);
        // Opening the box may have played something, and the last sound checked below has to come
        // from the tap.
        nullAudio->ClearPlayed();
        ASSERT_TRUE(Tap(c.button)) << c.button;
        EXPECT_EQ(confirms, c.confirms) << c.button;
        EXPECT_EQ(cancels, c.cancels) << c.button;
        // Running the action and closing belong to the same press: no further frame is stepped
        // here.
        EXPECT_TRUE(Gui().Overlays().empty()) << c.button << " closes the box";
        ASSERT_FALSE(nullAudio->Played().empty()) << c.button;
        EXPECT_EQ(nullAudio->Played().back().clip, c.sound) << c.button;
    }
}

TEST_F(DialogsTest, ACancelWithoutActionStillClosesTheBox) {
    // With false the box has two buttons, and both get no action; pressing one must skip the call
    // and still close.
    gm->ShowCommonTip("Text_00025", false, nullptr, nullptr);
    Frame();
    ASSERT_TRUE(Tap("DoubleCancelBtn"));
    EXPECT_TRUE(Gui().Overlays().empty());
}

TEST_F(DialogsTest, AnUnknownButtonIsLoggedAndTheBoxStays) {
    // Goes to the registry directly because the wrapper itself is needed for the call below.
    CommonTipFrameWrapper* tip = Gui().ShowCommonTip("Text_00025", true, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    Node* stray = Node::Create("StrayBtn", tip->GetNode());
    Button* b = stray->AddComponent<Button>();
    // Called by hand, because this button was added after the box was created and the point is
    // what the handler does with a name it does not know.
    tip->OnButtonClick(b);
    Frame();
    EXPECT_TRUE(Logged("Can not find Button: StrayBtn"));
    EXPECT_EQ(Gui().Overlays().size(), 1u);
}

TEST_F(DialogsTest, AFadingBoxGoesAfterOneSecondEvenWhileTheGameStandsStill) {
    // With a scale of 0 scaled time does not advance, so the box can disappear only if its timer
    // runs on unscaled time.
    Time::SetTimeScale(0.0f);
    // Without the button arguments the box has no buttons and goes away by itself.
    gm->ShowCommonTip("Text_00025");
    Frame();
    Node* box = Find("CommonTipContentBgWithoutBtn");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Find("CommonTipContentBgWithBtn"), nullptr);
    Frame(14);  // about half a second: fully shown
    EXPECT_FLOAT_EQ(box->GetComponent<Image>()->Color().a, 1.0f);
    // Counting the first one, 24 frames have now passed. By the half-second note above that is
    // about 0.8 seconds, between the start of the fade and its end.
    Frame(9);  // fading
    const float a = box->GetComponent<Image>()->Color().a;
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    // Background and text have to fade together, so both carry the same alpha.
    EXPECT_FLOAT_EQ(Find("CommonTipWithoutBtn_Text")->GetComponent<Text>()->Color().a, a);
    Frame(12);  // past one second
    EXPECT_TRUE(Gui().Overlays().empty());
    // The scale is shared static state, so it goes back to 1 for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(DialogsTest, TheLoadingBarFillsSmoothlyAndCompletesOnceAtExactly100) {
    int completions = 0;
    gm->SwitchWrapper(GuiFrameID::LoadingFrameWrapper);
    // Set before the first frame is stepped, so no completion can pass unnoticed.
    gm->onLoadingCompleted = [&] { ++completions; };
    gm->LoadingPercent = 0;
    Frame();
    auto* loading = dynamic_cast<LoadingFrameWrapper*>(gm->GetFrameWrapper());
    ASSERT_NE(loading, nullptr);
    Image* bar = loading->loadingBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_EQ(loading->loadingBg.Get(), Find("LoadingBg")->GetComponent<RectTransform>());
    EXPECT_EQ(TextOf(Find("LoadingText")), "Loading…");
    gm->LoadingPercent = 70;
    Frame(5);
    gm->LoadingPercent = 99.9f;
    // Plenty of frames for the bar to catch up, which shows that the wait depends on the
    // percentage and not on time.
    Frame(30);
    EXPECT_EQ(completions, 0) << "99.9 keeps it waiting";
    EXPECT_FALSE(loading->isComplete);
    const float before = bar->FillAmount();
    gm->LoadingPercent = 100;
    // One frame is enough for the completion although the bar is still on its way: the event
    // follows LoadingPercent, not the fill amount.
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_LT(bar->FillAmount() - before, 0.2f) << "the bar moves towards 100, not jumps";
    EXPECT_GT(bar->FillAmount(), before);
    // The percentage stays at 100 during these frames, so a check without a memory of having fired
    // would raise the event again each frame.
    Frame(30);
    EXPECT_EQ(completions, 1) << "raised once";
    EXPECT_GT(bar->FillAmount(), 0.95f);
}

TEST_F(DialogsTest, AJumpFrom70To100FillsInStepsAndCompletesOnce) {
    int completions = 0;
    gm->SwitchWrapper(GuiFrameID::LoadingFrameWrapper);
    gm->onLoadingCompleted = [&] { ++completions; };
    gm->LoadingPercent = 70;
    Frame(2);
    gm->LoadingPercent = 100;
    auto* loading = dynamic_cast<LoadingFrameWrapper*>(gm->GetFrameWrapper());
    ASSERT_NE(loading, nullptr);
    // Two frames may not have brought the bar to 70, so the steps are measured from where it
    // really stands.
    float last = loading->loadingBar->FillAmount();
    for (int i = 0; i < 10; ++i) {
        Frame();
        const float now = loading->loadingBar->FillAmount();
        // Strictly greater in each of the ten frames: the bar must neither stall nor arrive early,
        // and the upper limit below rules out a jump.
        EXPECT_GT(now, last);
        EXPECT_LT(now - last, 0.15f);
        last = now;
    }
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace ui_test
