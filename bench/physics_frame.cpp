// One frame's physics work in a run-sized scene: 500 colliders (floors, walls,
// coin and pickup triggers, obstacle boxes, a few capsules) of which 10 move by
// their transform each frame; the trigger passes of a 30 fps frame (one fixed
// step and the after-update pass). A second case also moves a character
// controller through the scene each frame, as the runner does. Reports
// microseconds and heap allocations per frame in the steady state (expected: zero).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/harness/AllocationCounter.h"

using namespace engine;

namespace {

struct Counter : Component {
    int enters = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
};

// 500 colliders along 300 units of track, like a run's visible floors and items.
struct Scene {
    std::vector<Node*> movers;
    Node* runner = nullptr;
    CharacterController* controller = nullptr;

    explicit Scene(int moving) {
        int made = 0;
        auto box = [&](glm::vec3 p, glm::vec3 size, bool trigger) {
            Node* n = Node::Create("Box");
            n->SetPosition(p);
            auto* c = n->AddComponent<BoxCollider>();
            c->SetSize(size);
            c->SetIsTrigger(trigger);
            ++made;
            return n;
        };
        for (int i = 0; i < 10; ++i)
            box({0, -0.5f, i * 30.0f}, {6, 1, 30}, false);  // floors
        for (int i = 0; i < 40; ++i)
            box({(i % 2 ? 3.5f : -3.5f), 1, i * 7.5f}, {1, 2, 7}, false);  // walls
        for (int i = 0; i < 60; ++i) {  // obstacles with their side triggers
            Node* o = box({((i % 3) - 1) * 1.8f, 0.5f, 5.0f + i * 5.0f}, {1.2f, 1, 0.4f}, true);
            Node* side = Node::Create("RightCollider", o);
            side->SetLocalPosition({0.7f, 0, 0});
            side->AddComponent<BoxCollider>()->SetSize({0.2f, 1, 0.4f});
            ++made;
        }
        for (int i = 0; made < 500 - moving - 10; ++i) {  // coins
            Node* n = Node::Create("Coin");
            n->SetPosition({((i % 3) - 1) * 1.8f, 0.6f, 2.0f + i * 0.9f});
            auto* s = n->AddComponent<SphereCollider>();
            s->SetRadius(0.3f);
            s->SetIsTrigger(true);
            ++made;
        }
        for (int i = 0; i < 10; ++i) {  // parked capsules (racers, props)
            Node* n = Node::Create("Pill");
            n->SetPosition({-2.5f, 1, 20.0f + i * 25.0f});
            n->AddComponent<CapsuleCollider>();
            ++made;
        }
        for (int i = 0; i < moving; ++i) {  // moving pickups and obstacles, trigger volumes
            Node* n = Node::Create("Mover");
            n->SetPosition({0, 0.6f, 10.0f + i * 28.0f});
            auto* s = n->AddComponent<SphereCollider>();
            s->SetRadius(0.5f);
            s->SetIsTrigger(true);
            n->AddComponent<Counter>();
            movers.push_back(n);
            ++made;
        }
    }

    void AddRunner() {
        runner = Node::Create("Runner");
        runner->SetPosition({0, 0.1f, 0});
        controller = runner->AddComponent<CharacterController>();
        controller->SetCenter({0, 1, 0});
        runner->AddComponent<Counter>();
    }

    // Movers swing across the lanes and back along the track.
    void MoveAll(int frame) {
        for (size_t i = 0; i < movers.size(); ++i) {
            const float phase = 0.2f * frame + static_cast<float>(i);
            movers[i]->SetPosition(
                {2.0f * std::sin(phase), 0.6f, 10.0f + i * 28.0f + 3.0f * std::cos(0.5f * phase)});
        }
    }
};

void BM_PhysicsFrame(benchmark::State& state) {
    Engine e;
    const bool withRunner = state.range(0) != 0;
    Scene scene(withRunner ? 9 : 10);
    if (withRunner) scene.AddRunner();
    PhysicsWorld& world = e.Singleton<PhysicsWorld>();
    int frame = 0;
    float vy = 0.0f;
    auto step = [&] {
        ++frame;
        scene.MoveAll(frame);
        world.FixedStep();
        if (scene.controller) {
            // The runner's step: gravity, forward at 15 u/s, looping over the track.
            if (scene.controller->IsGrounded()) vy = 0.0f;
            vy -= 20.0f / 30.0f;
            scene.controller->Move({0, vy / 30.0f, 0.5f});
            if (scene.runner->Position().z > 290.0f) scene.runner->SetPosition({0, 0.1f, 0});
        }
        world.AfterUpdate();
    };
    for (int i = 0; i < 2000; ++i)
        step();  // every pool at its working size
    const uint64_t before = engine::test::AllocationCounter::Total();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    const double frames = static_cast<double>(state.iterations());
    const uint64_t allocated =
        engine::test::AllocationCounter::Total() - before;  // read before the counters' own map grows
    state.counters["us/frame"] = us / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / frames;
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_PhysicsFrame)->Arg(0)->Arg(1)->ArgNames({"runner"});

}  // namespace

BENCHMARK_MAIN();
