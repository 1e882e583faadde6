// Steady state allocates nothing: frames that read a long drag and a pinch,
// raise their gestures and build the snapshot. The program's global operator new
// is replaced here to count allocations while the frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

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

    const int64_t f = Time::FrameCount() + 2;
    input.QueueSwipe(f, {100, 100}, {700, 100}, 30);
    for (int i = 0; i < 30; ++i) {
        input.QueueTouch(f + 40 + i, 5, i == 0 ? TouchPhase::Began : TouchPhase::Moved, {100.0f - i, 300});
        input.QueueTouch(f + 41 + i, 6, i == 0 ? TouchPhase::Began : TouchPhase::Moved, {200.0f + i, 300});
    }
    engine.RunFrame(1.0 / 30);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 80; ++i) {
        engine.RunFrame(1.0 / 30);
        if (Input::TouchCount() > 0) dragged.y += Input::GetTouch(0).deltaPosition.y;
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_EQ(dragged, glm::vec2(600, 0));
    EXPECT_GT(pinched, 50.0f);
}

}  // namespace
