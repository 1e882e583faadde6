// Hit-testing and event routing: the topmost target across siblings and
// canvases, groups and masks that let pointers through, clicks only when down
// and up land on one object, the drag threshold handing a press to a scroll
// parent, bubbling to the nearest handler, taps by name, one event system.
#include <spdlog/spdlog.h>
#include <functional>

#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

// Takes presses and clicks but no drags, like a button.
class Clickable : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
  public:
    explicit Clickable(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    void OnPointerDown(PointerEventData&) override { journal_->push_back(GetNode()->Name() + ".Down"); }
    void OnPointerUp(PointerEventData&) override { journal_->push_back(GetNode()->Name() + ".Up"); }
    void OnPointerClick(PointerEventData&) override { journal_->push_back(GetNode()->Name() + ".Click"); }

  private:
    std::vector<std::string>* journal_;
};

class EventRoutingTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        events = MakeEventSystem();
    }
    // A press and release through the real input, `frames` frames apart, moving in between.
    void Swipe(glm::vec2 from, glm::vec2 to, int frames) {
        input.QueueSwipe(Next(), from, to, frames);
        Frame(frames + 1);
    }
    void Tap(glm::vec2 at) {
        input.QueueTap(Next(), at);
        Frame(2);
    }
    std::vector<std::string> journal;
    EventSystem* events = nullptr;
};

TEST_F(EventRoutingTest, TheTopmostTargetTakesThePointerUnlessSomethingLetsItThrough) {
    struct Case {
        const char* what;
        std::function<void(Node* canvas, Node* a, Node* b)> setup;
        const char* expected;  // name of the node hit at the overlap, or "" for none
    };
    const Case cases[] = {
        {"the later sibling is on top", [](Node*, Node*, Node*) {}, "B"},
        {"not a raycast target",
         [](Node*, Node*, Node* b) { b->GetComponent<Image>()->SetRaycastTarget(false); }, "A"},
        {"a group that does not block",
         [](Node*, Node*, Node* b) { b->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, "A"},
        {"a non-blocking group above, however deep",
         [](Node* canvas, Node*, Node* b) {
             Node* panel = MakeRect(canvas, "Panel", {0, 0}, {1, 1}, {}, {});
             panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             Node* inner = MakeRect(panel, "Inner", {0, 0}, {1, 1}, {}, {});
             inner->AddComponent<CanvasGroup>();  // blocks, but its parent does not
             b->SetParent(inner, false);
         },
         "A"},
        {"a group that ignores its parents blocks again",
         [](Node* canvas, Node*, Node* b) {
             Node* panel = MakeRect(canvas, "Panel", {0, 0}, {1, 1}, {}, {});
             panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             b->SetParent(panel, false);
             b->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         "B"},
        {"an inactive node", [](Node*, Node*, Node* b) { b->SetActive(false); }, "A"},
        {"a disabled graphic", [](Node*, Node*, Node* b) { b->GetComponent<Image>()->SetEnabled(false); },
         "A"},
        {"a mask clips its children's hits",
         [](Node* canvas, Node*, Node* b) {
             // The mask covers only the left half of the screen; the overlap is right of the centre.
             Node* mask = MakeRect(canvas, "Mask", {0, 0}, {0.5f, 1}, {}, {});
             mask->AddComponent<RectMask2D>();
             UIRenderSystem::Instance().UpdateLayout();  // B has a place on the screen to keep
             b->SetParent(mask, true);
         },
         "A"},
        {"a canvas of higher sort order is above, whatever its age",
         [](Node* canvas, Node*, Node*) {
             canvas->GetComponent<Canvas>()->SetSortOrder(3);
             Node* low = Node::Create("Low");
             low->AddComponent<RectTransform>();
             low->AddComponent<Canvas>()->SetSortOrder(1);
             MakeBox(low, "Under", {60, 0}, {100, 100});
         },
         "B"},
        {"a later canvas of equal sort order is above",
         [](Node*, Node*, Node*) {
             Node* top = Node::Create("Top");
             top->AddComponent<RectTransform>();
             top->AddComponent<Canvas>();
             MakeBox(top, "Over", {60, 0}, {100, 100});
         },
         "Over"},
        {"a canvas group with alpha 0 still blocks",
         [](Node*, Node*, Node* b) { b->AddComponent<CanvasGroup>()->SetAlpha(0.0f); }, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* canvas = MakeCanvas();
        Node* a = MakeBox(canvas, "A", {0, 0}, {300, 300});    // x 390..690
        Node* b = MakeBox(canvas, "B", {100, 0}, {300, 300});  // x 490..790
        c.setup(canvas, a, b);
        Node* hit = EventSystem::RaycastNode(Screen({60, 0}));
        EXPECT_EQ(hit ? hit->Name() : std::string(), c.expected);
        // Outside B, A is hit whatever was done to B.
        Node* left = EventSystem::RaycastNode(Screen({-140, 0}));
        EXPECT_EQ(left ? left->Name() : std::string(), "A");
        EXPECT_EQ(EventSystem::RaycastNode({5, 5}), nullptr);
        for (Node* root : {canvas, engine.Scenes().ActiveScene()->FindRoot("Low"),
                           engine.Scenes().ActiveScene()->FindRoot("Top")})
            if (root) engine.DestroyImmediate(root);
    }
}

TEST_F(EventRoutingTest, AClickNeedsTheDownAndTheUpOnTheSameObject) {
    Node* canvas = MakeCanvas();
    MakeBox(canvas, "A", {-200, 0}, {200, 200})->AddComponent<Recorder>(&journal);
    MakeBox(canvas, "B", {200, 0}, {200, 200})->AddComponent<Recorder>(&journal);

    Tap(Screen({-200, 0}));
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));

    // Down on A, up on B: both hear of it, neither is clicked.
    journal.clear();
    Swipe(Screen({-200, 0}), Screen({200, 0}), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.Click"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.Click"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.Up"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B.Enter"), 1);

    // Off A and back onto it before letting go still clicks A.
    journal.clear();
    input.QueueTouch(Next(), 0, TouchPhase::Began, Screen({-200, 0}));
    input.QueueTouch(Next() + 1, 0, TouchPhase::Moved, Screen({0, 300}));
    input.QueueTouch(Next() + 2, 0, TouchPhase::Moved, Screen({-210, 0}));
    input.QueueTouch(Next() + 3, 0, TouchPhase::Ended, Screen({-210, 0}));
    Frame(5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.Click"), 1);
}

TEST_F(EventRoutingTest, DraggingPastTheThresholdHandsThePressToTheDragHandler) {
    Node* canvas = MakeCanvas();
    Node* list = MakeBox(canvas, "List", {0, 0}, {600, 600});
    list->AddComponent<Recorder>(&journal);
    MakeBox(list, "Item", {0, 0}, {200, 200})->AddComponent<Clickable>(&journal);
    auto has = [&](const char* e) { return std::count(journal.begin(), journal.end(), e); };

    Swipe(Screen({0, 0}), Screen({0, 6}), 2);  // 6 px: under the 10 px threshold
    EXPECT_EQ(has("Item.Click"), 1);
    EXPECT_EQ(has("List.BeginDrag"), 0);

    journal.clear();
    Swipe(Screen({0, 0}), Screen({0, 40}), 4);
    EXPECT_EQ(has("Item.Down"), 1);
    EXPECT_EQ(has("Item.Up"), 1);  // the press ends when the list takes the drag
    EXPECT_EQ(has("Item.Click"), 0);
    EXPECT_EQ(has("List.BeginDrag"), 1);
    EXPECT_GE(has("List.Drag"), 1);
    EXPECT_EQ(has("List.EndDrag"), 1);
    // Up comes once: when the drag starts, not again when the finger lifts.
    EXPECT_LT(std::find(journal.begin(), journal.end(), "Item.Up") - journal.begin(),
              std::find(journal.begin(), journal.end(), "List.EndDrag") - journal.begin());

    journal.clear();
    events->SetPixelDragThreshold(50);
    Swipe(Screen({0, 0}), Screen({0, 40}), 4);
    EXPECT_EQ(has("Item.Click"), 1);
    EXPECT_EQ(has("List.BeginDrag"), 0);
}

TEST_F(EventRoutingTest, EventsBubbleToTheNearestHandlerAndTapsFindElementsByName) {
    Node* canvas = MakeCanvas();
    Node* button = MakeBox(canvas, "OK", {0, 0}, {300, 120});
    button->AddComponent<Clickable>(&journal);
    Node* label = MakeBox(button, "Label", {0, 0}, {200, 60});  // a graphic without handlers on top
    EXPECT_EQ(events->TapAt(Screen({0, 0})), button);
    EXPECT_EQ(journal, (std::vector<std::string>{"OK.Down", "OK.Up", "OK.Click"}));
    (void)label;

    journal.clear();
    EXPECT_EQ(events->TapByName("OK"), button);
    EXPECT_EQ(journal.size(), 3u);
    // A panel laid over it takes the tap, as it would a finger's.
    Node* cover = MakeBox(canvas, "Cover", {0, 0}, {1000, 1000});
    EXPECT_EQ(events->TapByName("OK"), nullptr);
    cover->SetActive(false);
    EXPECT_EQ(events->TapByName("OK"), button);
    EXPECT_EQ(events->TapByName("Missing"), nullptr);
    glm::vec2 centre;
    ASSERT_TRUE(EventSystem::ScreenCenterOf(button, centre));
    EXPECT_EQ(centre, Screen({0, 0}));
}

TEST_F(EventRoutingTest, ASecondEventSystemSaysSoAndStaysOut) {
    std::vector<std::string> warnings;
    Log::SetCapture([&](spdlog::level::level_enum level, const std::string& line) {
        if (level == spdlog::level::warn) warnings.push_back(line);
    });
    EventSystem* second = MakeEventSystem();
    Log::SetCapture(nullptr);
    EXPECT_FALSE(second->Enabled());
    EXPECT_EQ(EventSystem::Current(), events);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("second EventSystem"), std::string::npos);

    // Only the engine's one delivers: a tap through the input clicks once.
    Node* canvas = MakeCanvas();
    MakeBox(canvas, "A", {0, 0}, {200, 200})->AddComponent<Clickable>(&journal);
    second->SetEnabled(true);
    Tap(Screen({0, 0}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A.Click"), 1);
}

}  // namespace
