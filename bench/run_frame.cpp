// One frame of a running endless track, headless: the level generator loaded
// from the game's assets with its four floors and their buildings, the spawn
// check, and a node tagged "Player" running forward at 15 units a second, so that
// a floor is recycled every 64 frames. Reports the time per frame and the heap
// allocations per frame once loaded and warmed up (expected: zero).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/GameManager.h"
#include "core/RegisterGameComponents.h"
#include "platform/app/Application.h"
#include "platform/app/RegisterEngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "run/track/PatternController.h"
#include "tests/harness/AllocationCounter.h"
#include "tests/harness/TempFolder.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30.0;

struct Runner : Component {
    float speed = 15.0f;
    void Update() override {
        glm::vec3 p = GetNode()->Position();
        p.z += speed * Time::DeltaTime();
        GetNode()->SetPosition(p);
    }
};

void BM_RunFrame(benchmark::State& state) {
    test::TempFolder scratch("bench");  // the settings store opens here, not in the user's folder
    Engine e;
    Application::SetDataPath(scratch.Path().string());
    RegisterEngineComponents(ComponentRegistry::Instance());
    RegisterGameComponents(ComponentRegistry::Instance());

    auto* manager = Node::Create("GameManager")->AddComponent<GameManager>();
    Node* player = Node::Create("Player");
    player->SetTag("Player");
    auto prefab = Resources::Instance().LoadTemplate("Pattern/PatternController");
    if (!prefab) {
        state.SkipWithError("Pattern/PatternController does not load");
        return;
    }
    auto* track = Instantiate(prefab)->GetComponent<PatternController>();
    for (int i = 0; i < 600 && manager->LoadingPercent != 100.0f; ++i)
        e.RunFrame(kFrame);
    if (!track || !track->IsLoaded()) {
        state.SkipWithError("the track did not load");
        return;
    }
    manager->isPlaying = true;
    track->OnReset();
    player->AddComponent<Runner>();
    for (int i = 0; i < 3000; ++i)
        e.RunFrame(kFrame);  // some 45 recyclings: every list at its working size

    const float headBefore = track->spawnObj_Obj->Position().z;
    const uint64_t nodesBefore = e.NodesCreated();
    const uint64_t before = engine::test::AllocationCounter::Total();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        e.RunFrame(kFrame);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    const uint64_t allocated =
        engine::test::AllocationCounter::Total() - before;  // read before the counters' own map grows
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns/frame"] = ns / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / frames;
    state.counters["recycles"] = (track->spawnObj_Obj->Position().z - headBefore) / track->nextPosFloor;
    state.counters["nodesCreated"] = static_cast<double>(e.NodesCreated() - nodesBefore);
    state.counters["nodes"] = static_cast<double>(nodesBefore);
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
