// Steady state allocates nothing: endless tweens, and tweens that end and start
// their successor every few frames, run on pooled records. The program's global
// operator new is replaced here to count allocations while a frame runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/tween/Tween.h"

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

struct Relay {
    Node* node;
    int legs = 0;
    void Next() {
        ++legs;
        Tween::LocalMove(node, {static_cast<float>(legs % 3), 0, 0}, 0.1f).OnComplete([this] { Next(); });
    }
};

TEST(TweenSteadyStateTest, RunningAndRecyclingTweensAllocatesNothing) {
    Engine engine;
    std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 2}, {3, 0, 1}, {4, 0, 4}};
    for (int i = 0; i < 20; ++i) {
        Node* n = Node::Create("n");
        Tween::LocalMove(n, {5, 0, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        Tween::LocalRotateBy(n, {0, 360, 0}, 1.3f).SetLoops(-1);
    }
    Node* walker = Node::Create("walker");
    Tween::LocalPath(walker, points, 2.0f).SetEase(Ease::Linear).OrientToPath(0.001f).SetLoops(-1);
    Relay relay{Node::Create("relay")};
    relay.Next();
    float alpha = 0.0f;
    Tween::Value(0.0f, 1.0f, 0.4f, [&alpha](float a) { alpha = a; })
        .SetLoops(-1, LoopType::Yoyo)
        .SetUnscaled();

    for (int i = 0; i < 10; ++i)
        engine.RunFrame(1.0 / 30);  // warm up: the pool reaches its size
    const int legsBefore = relay.legs;
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 60; ++i)
        engine.RunFrame(1.0 / 30);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_GE(relay.legs - legsBefore, 19);  // a tween ended and a new one began every 3 frames
    EXPECT_GT(alpha, 0.0f);
}

}  // namespace
