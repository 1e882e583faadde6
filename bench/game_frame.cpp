// One frame of a running run of the real game, headless: the runner with its
// animator and capsule, the track with its four floors and their buildings, the
// run camera and the manager. Reports the time and the heap allocations per
// frame once the run is under way (expected: zero).
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/Engine.h"
#include "tests/harness/AllocationCounter.h"
#include "tests/harness/BootedGame.h"

using namespace engine;

namespace {

void BM_RunningRunFrame(benchmark::State& state) {
    test::BootedGame game(test::BootedGame::Options{.seed = 1, .samplePoses = state.range(0) != 0});
    Engine& engine = game.GetEngine();
    game.Start();
    game.RunFrames(600);  // loaded, started and running

    uint64_t before = engine::test::AllocationCounter::Total();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.RunFrame(1.0 / 30.0);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    const uint64_t made =
        engine::test::AllocationCounter::Total() - before;  // read before the counters map allocates
    double frames = static_cast<double>(state.iterations());
    state.counters["us/frame"] = ns / frames / 1000.0;
    state.counters["allocs/frame"] = static_cast<double>(made) / frames;
}
// Arg 0: headless (no bone posing); 1: with the poses a window would draw.
BENCHMARK(BM_RunningRunFrame)->Arg(0)->Arg(1)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
