// Steady state allocates nothing: frames that read a long drag and a pinch,
// raise their gestures and build the snapshot.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "tests/harness/AllocationCounter.h"

using namespace engine;

namespace {

// One frame runs before the counter starts, so what is allocated on first use is not counted. The
// 80 counted frames span the swipe, f to f + 30, and the pinch, f + 40 to f + 70.
TEST(InputSteadyStateTest, ReadingTouchesAndRaisingGesturesAllocatesNothing) {
    Engine engine;
    InputSystem& input = InputSystem::Instance();
    GestureRecognizer& gestures = GestureRecognizer::Instance();
    Node* ground = Node::Create("ground");
    gestures.SetPicker([ground](glm::vec2) { return ground; });
    glm::vec2 dragged(0.0f);
    float pinched = 0.0f;
    gestures.Subscribe(GestureEvent::DragUpdate, nullptr,
                       [&dragged](const Gesture& g) { dragged += g.delta; });
    gestures.Subscribe(GestureEvent::PinchUpdate, nullptr,
                       [&pinched](const Gesture& g) { pinched += g.pinchDelta; });

    // Two ahead, because the uncounted frame takes the next number: the swipe begins in the first
    // counted one.
    const int64_t f = Time::FrameCount() + 2;
    input.QueueSwipe(f, {100, 100}, {700, 100}, 30);
    // Finger 5 goes left from 100 to 71 and finger 6, a frame later, right from 200 to 229. They
    // are 101 apart once both are down and 158 at the end, so the distance grows by 57.
    for (int i = 0; i < 30; ++i) {
        input.QueueTouch(f + 40 + i, 5, i == 0 ? TouchPhase::Began : TouchPhase::Moved, {100.0f - i, 300});
        input.QueueTouch(f + 41 + i, 6, i == 0 ? TouchPhase::Began : TouchPhase::Moved, {200.0f + i, 300});
    }
    engine.RunFrame(1.0 / 30);
    size_t allocations = 0;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 80; ++i) {
            engine.RunFrame(1.0 / 30);
            if (Input::TouchCount() > 0) dragged.y += Input::GetTouch(0).deltaPosition.y;
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // 30 steps of 20 pixels from the swipe; the pinch must add nothing to the drag.
    EXPECT_EQ(dragged, glm::vec2(600, 0));
    EXPECT_GT(pinched, 50.0f);
}

}  // namespace
