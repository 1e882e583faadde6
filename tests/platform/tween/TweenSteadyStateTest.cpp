// Steady state allocates nothing: endless tweens, and tweens that end and start
// their successor every few frames, run on pooled records.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/tween/Tween.h"
#include "tests/harness/AllocationCounter.h"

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
    size_t allocations = 0;
    {
        test::AllocationCounter counter;
        for (int i = 0; i < 60; ++i)
            engine.RunFrame(1.0 / 30);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GE(relay.legs - legsBefore, 19);  // a tween ended and a new one began every 3 frames
    EXPECT_GT(alpha, 0.0f);
}

}  // namespace
