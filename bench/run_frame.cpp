// One frame of a running endless track, headless: the level generator loaded
// from the game's assets with its four floors and their buildings, the spawn
// check, and a node tagged "Player" running forward at 15 units a second, so that
// a floor is recycled every 64 frames. Reports the time per frame and the heap
// allocations per frame once loaded and warmed up (expected: zero).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "core/GameManager.h"
#include "core/RegisterGameComponents.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/RegisterEngineComponents.h"
#include "platform/data/Resources.h"
#include "run/track/PatternController.h"

namespace {
std::atomic<uint64_t> allocations{0};
}

// The replacement pair below is matched (malloc/free); GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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

// The settings store opens in the data folder; keep it out of the user's.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "runner-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

void BM_RunFrame(benchmark::State& state) {
    ScratchFolder scratch;
    Engine e;
    Application::SetDataPath(scratch.path.string());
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
    const uint64_t before = allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        e.RunFrame(kFrame);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    const uint64_t allocated = allocations.load() - before;  // read before the counters' own map grows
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
