// The scroll view: normalized position read and set, clamped and elastic
// edges, inertia after a fling, and buttons in the list that do not fire when
// the list is dragged.
#include "platform/ui/Button.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UIFixture.h"

using namespace ui_test;

namespace {

class ScrollRectTest : public UITest {
  protected:
    // A 400 x 600 view at the screen centre (y 660..1260) with a content 1800
    // tall, pinned to the top, scrolling vertically.
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        Node* canvas = MakeCanvas();
        Node* view = MakeBox(canvas, "Scroll", {0, 0}, {400, 600});
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        Node* contentNode = MakeRect(view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 1800}, {0.5f, 1});
        content = RectTransform::Of(contentNode);
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->onValueChanged.Add([this](glm::vec2 p) { reported.push_back(p.y); });
        Frame();
    }
    float Y() const { return content->AnchoredPosition().y; }
    void Touch(TouchPhase phase, float y) {
        input.QueueTouch(Next(), 0, phase, {540, y});
        Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> reported;
};

TEST_F(ScrollRectTest, NormalizedPositionReadsAndSetsWhereTheContentIs) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // at the top
    EXPECT_TRUE(reported.empty());                                // nothing moved yet
    struct Case {
        float normalized, contentY;
    };
    for (Case c : {Case{0.0f, 1200.0f}, Case{0.5f, 600.0f}, Case{0.25f, 900.0f}, Case{1.0f, 0.0f}}) {
        SCOPED_TRACE(c.normalized);
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(Y(), c.contentY, 1e-3f);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.normalized, 1e-5f);
        Frame();
        ASSERT_FALSE(reported.empty());
        EXPECT_NEAR(reported.back(), c.normalized, 1e-5f);
    }
    // Content shorter than the view rests by its pivot (the top) and reads 0.
    content->SetSizeDelta({0, 300});
    scroll->SetVerticalNormalizedPosition(0.3f);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEdges) {
    scroll->SetMovementType(ScrollMovement::Clamped);
    scroll->SetInertia(false);
    input.QueueSwipe(Next(), {540, 700}, {540, 1250}, 5);  // up by 550: within the range
    Frame(6);
    EXPECT_NEAR(Y(), 550 - 110, 1e-2f);                    // the first 110 px step only reaches the threshold
    input.QueueSwipe(Next(), {540, 700}, {540, 1900}, 4);  // far past the bottom end
    Frame(6);
    EXPECT_NEAR(Y(), 1200.0f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
    input.QueueSwipe(Next(), {540, 1250}, {540, -1000}, 4);  // far past the top
    Frame(6);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ElasticContentGivesWayLessAndSpringsBack) {
    EXPECT_FLOAT_EQ(ScrollRect::RubberDelta(0, 600), 0.0f);
    EXPECT_NEAR(ScrollRect::RubberDelta(300, 600), (1 - 1 / 1.275f) * 600, 1e-3f);
    EXPECT_NEAR(ScrollRect::RubberDelta(-300, 600), -(1 - 1 / 1.275f) * 600, 1e-3f);
    EXPECT_LT(ScrollRect::RubberDelta(1e6f, 600), 600.0f);

    // Pulled down from the top by 270 past where the drag began: it follows only part of the way.
    Touch(TouchPhase::Began, 1200);
    Touch(TouchPhase::Moved, 1170);
    Touch(TouchPhase::Moved, 900);
    EXPECT_NEAR(Y(), -ScrollRect::RubberDelta(270, 600), 1e-2f);
    EXPECT_LT(Y(), -100.0f);
    Touch(TouchPhase::Ended, 900);
    // Released, it springs back to the edge within about the elasticity time, without overshooting.
    float last = Y();
    for (int i = 0; i < 20; ++i) {
        Frame();
        EXPECT_GE(Y(), last - 1e-4f);
        EXPECT_LE(Y(), 1e-3f);
        last = Y();
    }
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, AFlingGoesOnAndSlowsDown) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    input.QueueSwipe(Next(), {540, 800}, {540, 1000}, 4);  // 50 px a frame upwards
    Frame(5);
    const float released = Y();
    Frame();
    const float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 300.0f);  // about 50 px a frame at 30 frames a second
    EXPECT_GT(Y(), released);
    Frame(30);  // a second later only the deceleration rate's share is left
    EXPECT_NEAR(scroll->Velocity().y / speed, 0.135f, 0.03f);
    EXPECT_GT(Y(), released + 100.0f);
    EXPECT_LE(Y(), 1200.0f);
}

TEST_F(ScrollRectTest, ButtonsInTheListDoNotFireWhenTheListIsDragged) {
    scroll->SetInertia(false);  // so the item stays put for the tap below
    // 150 below the content's top: on the screen at y 1110.
    Node* item = MakeRect(content->GetNode(), "Item", {0.5f, 1}, {0.5f, 1}, {0, -150}, {300, 100});
    item->AddComponent<Image>();
    int clicks = 0;
    item->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    input.QueueSwipe(Next(), {540, 1110}, {540, 1210}, 4);
    Frame(6);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(Y(), 50.0f);
    // A tap on it still clicks it (where it is now).
    glm::vec2 at;
    ASSERT_TRUE(EventSystem::ScreenCenterOf(item, at));
    input.QueueTap(Next(), at);
    Frame(2);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
