// Gestures from injected touches through real frames: one- and two-finger
// touch events, pinch deltas, swipes, drags with a picked target, and handlers
// that go away with their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/input/InputSystem.h"

using namespace engine;

namespace {

const char* Name(GestureEvent e) {
    static const char* names[] = {
        "TouchStart", "TouchUp", "TouchStart2Fingers", "TouchUp2Fingers", "PinchUpdate", "DragStart",
        "DragUpdate", "DragEnd", "SwipeStart",         "SwipeUpdate",     "SwipeEnd"};
    return names[static_cast<int>(e)];
}

using List = std::vector<std::string>;

class GestureTest : public ::testing::Test {
  protected:
    GestureTest() {
        for (int e = 0; e < static_cast<int>(GestureEvent::Count); ++e)
            gestures.Subscribe(static_cast<GestureEvent>(e), nullptr,
                               [this](const Gesture& g) { log.push_back(g); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(1.0 / 30);
    }
    int64_t Next() const { return Time::FrameCount() + 1; }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Gesture& g : log)
            out.push_back(Name(g.event));
        return out;
    }
    std::vector<Gesture> Of(GestureEvent e) const {
        std::vector<Gesture> out;
        for (const Gesture& g : log)
            if (g.event == e) out.push_back(g);
        return out;
    }

    Engine engine;
    InputSystem& input = InputSystem::Instance();
    GestureRecognizer& gestures = GestureRecognizer::Instance();
    std::vector<Gesture> log;
};

TEST_F(GestureTest, PinchReportsTheChangeOfDistanceBetweenTwoFingers) {
    const int64_t f = Next();
    input.QueueTouch(f, 1, TouchPhase::Began, {100, 100});
    input.QueueTouch(f + 1, 2, TouchPhase::Began, {200, 100});
    input.QueueTouch(f + 2, 2, TouchPhase::Moved, {250, 100});  // spread by 50
    input.QueueTouch(f + 3, 1, TouchPhase::Moved, {130, 100});  // closer by 30
    input.QueueTouch(f + 3, 2, TouchPhase::Moved, {210, 100});  // and by 40
    input.QueueTouch(f + 4, 1, TouchPhase::Ended, {130, 100});  // one finger leaves
    input.QueueTouch(f + 5, 2, TouchPhase::Moved, {400, 100});  // the other drags on
    input.QueueTouch(f + 6, 2, TouchPhase::Ended, {400, 100});
    Frames(7);
    // The first finger's TouchUp pairs with its TouchStart; the leftover finger's
    // drag starts nothing.
    EXPECT_EQ(Names(), (List{"TouchStart", "TouchStart2Fingers", "PinchUpdate", "PinchUpdate",
                             "TouchUp2Fingers", "TouchUp"}));
    const auto start = Of(GestureEvent::TouchStart2Fingers);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].position, glm::vec2(150, 100));
    EXPECT_EQ(start[0].fingerDistance, 100.0f);
    const auto pinch = Of(GestureEvent::PinchUpdate);
    ASSERT_EQ(pinch.size(), 2u);
    EXPECT_FLOAT_EQ(pinch[0].pinchDelta, 50.0f);
    EXPECT_FLOAT_EQ(pinch[1].pinchDelta, -70.0f);
    EXPECT_FLOAT_EQ(pinch[1].fingerDistance, 80.0f);
    EXPECT_EQ(pinch[1].position, glm::vec2(170, 100));
    // The next touch on a cleared screen is a one-finger touch again.
    log.clear();
    input.QueueTap(Next(), {5, 5});
    Frames(2);
    EXPECT_EQ(Names(), (List{"TouchStart", "TouchUp"}));
}

TEST_F(GestureTest, TheMouseWheelIsAShortPinchAtThePointerWhenNoFingerIsDown) {
    const int64_t f = Next();
    input.QueueMouseMove(f, {300, 400});
    input.QueueMouseWheel(f, 2.0f);
    input.QueueMouseWheel(f + 1, -1.0f);
    Frames(2);
    EXPECT_EQ(Names(), (List{"TouchStart2Fingers", "PinchUpdate", "TouchUp2Fingers", "TouchStart2Fingers",
                             "PinchUpdate", "TouchUp2Fingers"}));
    const auto pinch = Of(GestureEvent::PinchUpdate);
    ASSERT_EQ(pinch.size(), 2u);
    EXPECT_EQ(pinch[0].position, glm::vec2(300, 400));
    EXPECT_GT(pinch[0].pinchDelta, 0.0f);
    EXPECT_EQ(pinch[1].pinchDelta, -pinch[0].pinchDelta / 2.0f);
    // With a finger down the wheel does nothing.
    log.clear();
    const int64_t g = Next();
    input.QueueTouch(g, 1, TouchPhase::Began, {100, 100});
    input.QueueMouseWheel(g, 1.0f);
    input.QueueTouch(g + 1, 1, TouchPhase::Ended, {100, 100});
    Frames(2);
    EXPECT_EQ(Names(), (List{"TouchStart", "TouchUp"}));
}

TEST_F(GestureTest, DragCarriesThePickedNodeAndAddsUpToTheFingersPath) {
    Node* ground = Node::Create("ground");
    std::vector<glm::vec2> asked;
    gestures.SetPicker([&](glm::vec2 p) -> Node* {
        asked.push_back(p);
        return p.x < 300 ? ground : nullptr;
    });
    // 60 pixels right over three frames, then lifted while moving.
    input.QueueSwipe(Next(), {100, 100}, {160, 100}, 3);
    Frames(5);
    EXPECT_EQ(Names(),
              (List{"TouchStart", "SwipeStart", "DragStart", "SwipeUpdate", "DragUpdate", "SwipeUpdate",
                    "DragUpdate", "SwipeUpdate", "DragUpdate", "SwipeEnd", "DragEnd", "TouchUp"}));
    EXPECT_EQ(asked, (std::vector<glm::vec2>{{100, 100}}));  // picked once, where the finger went down
    glm::vec2 sum(0.0f);
    for (const Gesture& g : Of(GestureEvent::DragUpdate)) {
        EXPECT_EQ(g.target, ground);
        sum += g.delta;
    }
    EXPECT_EQ(sum, glm::vec2(60, 0));
    const auto end = Of(GestureEvent::DragEnd);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].target, ground);
    EXPECT_EQ(end[0].delta, glm::vec2(20, 0));  // the last movement, for a fling
    EXPECT_EQ(end[0].position, glm::vec2(160, 100));
    EXPECT_EQ(end[0].startPosition, glm::vec2(100, 100));
    EXPECT_FALSE(end[0].canceled);

    // Nothing under the finger: a swipe without a drag.
    log.clear();
    input.QueueSwipe(Next(), {500, 100}, {500, 40}, 2);
    Frames(4);
    EXPECT_EQ(Names(),
              (List{"TouchStart", "SwipeStart", "SwipeUpdate", "SwipeUpdate", "SwipeEnd", "TouchUp"}));
}

TEST_F(GestureTest, MovementsBelowTheThresholdAndFingersHeldStill) {
    gestures.SetMoveThreshold(10.0f);
    const int64_t f = Next();
    input.QueueTouch(f, 1, TouchPhase::Began, {100, 100});
    input.QueueTouch(f + 1, 1, TouchPhase::Moved, {106, 100});  // within 10 px: no swipe yet
    input.QueueTouch(f + 2, 1, TouchPhase::Ended, {106, 100});
    Frames(4);
    EXPECT_EQ(Names(), (List{"TouchStart", "TouchUp"}));

    // A swipe whose finger rests before it is lifted ends with no movement to fling.
    log.clear();
    const int64_t g = Next();
    input.QueueTouch(g, 1, TouchPhase::Began, {100, 100});
    input.QueueTouch(g + 1, 1, TouchPhase::Moved, {130, 100});
    input.QueueTouch(g + 4, 1, TouchPhase::Ended, {130, 100});
    Frames(6);
    const auto end = Of(GestureEvent::SwipeEnd);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].delta, glm::vec2(0, 0));
}

TEST_F(GestureTest, ASecondFingerCancelsTheDragAndLeftoverFingersStartNothing) {
    Node* ground = Node::Create("ground");
    gestures.SetPicker([&](glm::vec2) { return ground; });
    const int64_t f = Next();
    input.QueueTouch(f, 1, TouchPhase::Began, {100, 100});
    input.QueueTouch(f + 1, 1, TouchPhase::Moved, {150, 100});
    input.QueueTouch(f + 2, 2, TouchPhase::Began, {300, 100});
    input.QueueTouch(f + 3, 2, TouchPhase::Ended, {300, 100});
    input.QueueTouch(f + 4, 1, TouchPhase::Moved, {250, 100});  // the leftover finger moves far
    input.QueueTouch(f + 5, 1, TouchPhase::Ended, {250, 100});
    Frames(6);
    EXPECT_EQ(Names(), (List{"TouchStart", "SwipeStart", "DragStart", "SwipeUpdate", "DragUpdate", "SwipeEnd",
                             "DragEnd", "TouchStart2Fingers", "TouchUp2Fingers", "TouchUp"}));
    EXPECT_TRUE(Of(GestureEvent::DragEnd)[0].canceled);
}

// Counts into a number outside itself, so calls after its death would show.
struct Listener : Component {
    int* calls = nullptr;
    void Start() override {
        GestureRecognizer::Instance().Subscribe(GestureEvent::TouchStart, this,
                                                [n = calls](const Gesture&) { ++*n; });
    }
};

TEST_F(GestureTest, HandlersAreDroppedWhenTheirOwnerIsDestroyed) {
    int nowCalls = 0, laterCalls = 0;
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    a->AddComponent<Listener>()->calls = &nowCalls;
    b->AddComponent<Listener>()->calls = &laterCalls;
    Frames(1);  // both start and subscribe
    EXPECT_EQ(gestures.HandlerCount(GestureEvent::TouchStart), 3u);
    input.QueueTap(Next(), {1, 1});
    Frames(2);
    EXPECT_EQ(nowCalls, 1);
    EXPECT_EQ(laterCalls, 1);

    engine.DestroyImmediate(a);
    engine.Destroy(b);  // at the end of the next frame, before the tap after it
    EXPECT_EQ(gestures.HandlerCount(GestureEvent::TouchStart), 2u);
    Frames(1);
    EXPECT_EQ(gestures.HandlerCount(GestureEvent::TouchStart), 1u);  // only the fixture's own
    log.clear();
    input.QueueTap(Next(), {1, 1});
    Frames(2);
    EXPECT_EQ(nowCalls, 1);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(Names(), (List{"TouchStart", "TouchUp"}));  // still raised, to the live handler
}

TEST_F(GestureTest, AHandlerMayUnsubscribeItselfAndSubscribeAnother) {
    int first = 0, second = 0;
    EventToken token = 0;
    token = gestures.Subscribe(GestureEvent::TouchStart, nullptr, [&](const Gesture&) {
        ++first;
        gestures.Unsubscribe(token);
        gestures.Subscribe(GestureEvent::TouchStart, nullptr, [&](const Gesture&) { ++second; });
    });
    for (int i = 0; i < 2; ++i) {
        input.QueueTap(Next(), {1, 1});
        Frames(2);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);  // added during the first raise, called from the second on
}

}  // namespace
