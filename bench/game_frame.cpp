// One frame of a running run of the real game, headless: the runner with its
// animator and capsule, the track with its four floors and their buildings, the
// run camera and the manager. Reports the time and the heap allocations per
// frame once the run is under way (expected: zero).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "platform/anim/AnimationSettings.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/data/Resources.h"

namespace {
std::atomic<uint64_t> allocations{0};
}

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

void BM_RunningRunFrame(benchmark::State& state) {
    auto dataDir =
        std::filesystem::temp_directory_path() / ("bench_game_frame_" + std::to_string(::getpid()));
    Engine engine(EngineConfig{.seed = 1, .headless = true});
    Application::SetDataPath(dataDir.string());
    Resources::Instance().SetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
    SetupGame(engine);
    AnimationSettings::Current().samplePoses = state.range(0) != 0;
    GameBoot::SetStartRun(true);
    engine.Scenes().LoadSceneImmediate("SceneLogin");
    for (int i = 0; i < 600; ++i)
        engine.RunFrame(1.0 / 30.0);  // loaded, started and running

    uint64_t before = allocations.load();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.RunFrame(1.0 / 30.0);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    const uint64_t made = allocations.load() - before;  // read before the counters map allocates
    double frames = static_cast<double>(state.iterations());
    state.counters["us/frame"] = ns / frames / 1000.0;
    state.counters["allocs/frame"] = static_cast<double>(made) / frames;
    std::filesystem::remove_all(dataDir);
}
// Arg 0: headless (no bone posing); 1: with the poses a window would draw.
BENCHMARK(BM_RunningRunFrame)->Arg(0)->Arg(1)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
