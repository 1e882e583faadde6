// The window stack and the fader: navigation with depths, dialogs above every
// window, callbacks that run once, the alert dialog, missing templates, and
// fades in and out with their completion callbacks, chained.
#include "core/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/Resources.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"
#include "ui/DlgAlert.h"
#include "ui/UIFade.h"
#include "ui/Window.h"
#include "ui/WindowManager.h"

using namespace engine;

namespace ui_test {
namespace {

// Builds its own small scene instead of using UiFixture: a canvas, an event system and a window
// manager under the canvas, with templates taken from the test's own assets folder.
class WindowStackTest : public ::testing::Test {
  protected:
    WindowStackTest() {
        SetupGame(engine);
        // Set after SetupGame, so that the window names used below are looked up among the test
        // fixtures. The macro must be a string literal, since it is joined to the path by the
        // compiler.
        Resources::Instance().SetRoot(RUNNER_SOURCE_DIR "/tests/ui/fixtures/assets");
        Log::SetCapture([this](auto, const std::string& line) { logs.push_back(line); });
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        Node::Create("EventSystem")->AddComponent<EventSystem>();
        Node* wmNode = Node::Create("Windows", canvas);
        wmNode->AddComponent<RectTransform>();
        wm = wmNode->AddComponent<WindowManager>();
        Frame();
    }
    // The capture holds a pointer to this fixture. Members are destroyed in reverse order, logs
    // before engine, so a line logged while the engine shuts down would reach a dead vector if the
    // capture were still set.
    ~WindowStackTest() override { Log::SetCapture(nullptr); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(1.0 / 30.0);
    }
    // Searches each line kept since the constructor for a substring, so an earlier match in the
    // same test counts too.
    bool Logged(const std::string& s) const {
        for (auto& l : logs)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }
    Engine engine;
    WindowManager* wm = nullptr;
    std::vector<std::string> logs;
};

TEST_F(WindowStackTest, GotoGotoGoBackShowsTheFirstAgainThenEmptiesTheStack) {
    Window* a = wm->Goto("WinA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->depth(), 1);
    EXPECT_EQ(a->mode(), Window::UIMode::Navigator);
    Window* b = wm->Goto("WinB");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->depth(), 2);
    EXPECT_FALSE(a->GetNode()->ActiveSelf()) << "the window under is closed";
    wm->GoBack();
    Frame();
    EXPECT_TRUE(a->GetNode()->ActiveSelf());
    EXPECT_EQ(a->depth(), 1);
    EXPECT_FALSE(b->GetNode()->ActiveSelf());
    // Going back took WinB off the stack and left WinA as its one entry; the next GoBack removes
    // that as well.
    ASSERT_EQ(wm->uiStack.size(), 1u);
    wm->GoBack();
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    EXPECT_TRUE(wm->uiStack.empty());
    wm->GoBack();  // empty: nothing happens
    EXPECT_TRUE(wm->uiStack.empty());
    a->Close();  // a Navigator ignores Close
    EXPECT_FALSE(a->GetNode()->IsDestroyPending());
}

TEST_F(WindowStackTest, ADialogGoesAboveEveryWindow) {
    wm->Show("WinA", Window::UIMode::Singleton, 1);
    wm->Show("WinB", Window::UIMode::Singleton, 2);
    // WinA is already shown as a Singleton, yet the dialog is a node of its own: it comes third
    // among the siblings, at index 2. Its depth is the highest one in use plus one, 2 + 1 = 3.
    Window* d = wm->ShowDialogByName("WinA");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->depth(), 3);
    EXPECT_EQ(wm->GetMaxWindowDepth(), 3);
    EXPECT_EQ(d->GetNode()->SiblingIndex(), 2) << "drawn last";
    d->Close();
    // Destruction takes effect with the frame, after which the highest depth falls back to WinB's
    // 2.
    Frame();
    EXPECT_EQ(wm->GetMaxWindowDepth(), 2) << "a closed dialog is destroyed";
}

TEST_F(WindowStackTest, EachCallbackRunsOnceEvenWhenShownTwice) {
    Window* w = wm->CreateWindow("WinA");
    ASSERT_NE(w, nullptr);
    int showStart = 0, showFinish = 0, closeStart = 0, closeFinish = 0;
    w->OnShowStart = [&] { ++showStart; };
    w->OnShowFinish = [&] { ++showFinish; };
    w->OnCloseStart = [&] { ++closeStart; };
    w->OnCloseFinish = [&] { ++closeFinish; };
    w->Show(Window::UIMode::Singleton, 0);
    w->Show(Window::UIMode::Singleton, 0);
    w->Close();
    w->Close();
    EXPECT_EQ(showStart, 1);
    EXPECT_EQ(showFinish, 1);
    EXPECT_EQ(closeStart, 1);
    EXPECT_EQ(closeFinish, 1);
    EXPECT_FALSE(w->GetNode()->ActiveSelf()) << "a Singleton is hidden, not destroyed";
    EXPECT_FALSE(w->GetNode()->IsDestroyPending());
}

// The two calls fail with different messages: Show reports the load, Goto the absent window
// component. A failed Goto must also leave nothing on the stack.
TEST_F(WindowStackTest, MissingTemplatesAndWindowsAreReported) {
    EXPECT_EQ(wm->Show("NoSuchWindow", Window::UIMode::Dialog, 0), nullptr);
    EXPECT_TRUE(Logged("Load ui fail:NoSuchWindow"));
    EXPECT_EQ(wm->Goto("NoWindow"), nullptr);
    EXPECT_TRUE(Logged("Not found Window component: NoWindow"));
    EXPECT_TRUE(wm->uiStack.empty());
}

TEST_F(WindowStackTest, TheAlertRunsItsCallbackAfterClosing) {
    int confirmed = 0;
    DlgAlert* dlg = DlgAlert::Show("Saved.", [&] { ++confirmed; });
    ASSERT_NE(dlg, nullptr);
    Frame();
    EXPECT_EQ(dlg->messageText->GetText(), "Saved.");
    Node* ok = dlg->buttonOK->GetNode();
    glm::vec2 centre;
    ASSERT_TRUE(EventSystem::ScreenCenterOf(ok, centre));
    InputSystem::Instance().QueueTap(Time::FrameCount() + 1, centre);
    // Three frames: the press, the release and the one after, in which the closed dialog can go
    // away.
    Frame(3);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(wm->GetMaxWindowDepth(), 0) << "the dialog is gone";
}

TEST_F(WindowStackTest, FadesRunTheirCallbackOnceAndChain) {
    // Called before a fader exists: it must log the problem and return. The empty callback is not
    // checked.
    UIFade::FadeIn(0.5f, [] {});
    EXPECT_TRUE(Logged("Not found UIFade instance"));
    Node* n = Node::Create("Fader", wm->GetNode());
    n->AddComponent<RectTransform>();
    auto* image = n->AddComponent<Image>();
    // Starts disabled so that the check after FadeIn proves that the fade itself enables the
    // image.
    image->SetEnabled(false);
    auto* fade = n->AddComponent<UIFade>();
    fade->image = image;
    Frame();
    ASSERT_EQ(UIFade::Instance(), fade);
    int in = 0, out = 0;
    float inAt = -1;
    UIFade::FadeIn(0.5f, [&] {
        ++in;
        inAt = static_cast<float>(Time::TimeSinceStart());
        EXPECT_FLOAT_EQ(image->Color().a, 1.0f);
        // Chained: the fade out starts from the fade in's end.
        UIFade::FadeOut(1.0f, [&] { ++out; });
    });
    const float start = static_cast<float>(Time::TimeSinceStart());
    EXPECT_TRUE(image->Enabled());
    // 8 frames of 1/30 s are 0.27 s of a 0.5 s fade, an alpha of about 0.53; the bounds leave room
    // for a few frames either way.
    Frame(8);
    EXPECT_GT(image->Color().a, 0.3f);
    EXPECT_LT(image->Color().a, 0.7f);
    // 18 frames in total, 0.6 s: the fade in has ended and the chained fade out is under way.
    Frame(10);
    EXPECT_EQ(in, 1);
    EXPECT_NEAR(inAt - start, 0.5f, 0.1f);
    // 40 more frames are 1.33 s, longer than the 1 s fade out. The count for the fade in must stay
    // at 1, since the second fade has a callback of its own.
    Frame(40);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 1);
    EXPECT_FLOAT_EQ(image->Color().a, 0.0f);
    EXPECT_FALSE(image->Enabled()) << "the fade out disables the image";
}

}  // namespace
}  // namespace ui_test
