// Per-frame engine overhead: 1,000 active components that do nothing, and 1,000
// coroutines that wait a frame. Reports ns per component and per resume, and the
// heap allocations per frame in that steady state (expected: zero).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "tests/harness/AllocationCounter.h"

using namespace engine;

namespace {

struct Idle : Component {
    int n = 0;
    void Update() override { benchmark::DoNotOptimize(++n); }
};

Routine WaitForever() {
    for (;;)
        co_await NextFrame();
}

// Warms up, then runs the measured frames: the time per item (`perItem` of
// them a frame) and the heap allocations per frame in the steady state. The
// frame time is under the fixed step, so that no FixedUpdate pass runs.
void MeasureFrames(benchmark::State& state, Engine& e, int perItem, const char* counter) {
    for (int i = 0; i < 3; ++i)
        e.RunFrame(0.01);
    const uint64_t before = engine::test::AllocationCounter::Total();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        e.RunFrame(0.01);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(engine::test::AllocationCounter::Total() - before) / frames;
    state.counters[counter] = ns / (frames * perItem);
}

void BM_UpdateIdleComponents(benchmark::State& state) {
    Engine e;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        Node::Create("n")->AddComponent<Idle>();
    MeasureFrames(state, e, count, "ns/component");
}
BENCHMARK(BM_UpdateIdleComponents)->Arg(1000);

void BM_ResumeCoroutines(benchmark::State& state) {
    Engine e;
    const int count = static_cast<int>(state.range(0));
    struct Owner : Component {};
    auto* owner = Node::Create("owner")->AddComponent<Owner>();
    for (int i = 0; i < count; ++i)
        owner->StartCoroutine(WaitForever());
    MeasureFrames(state, e, count, "ns/resume");
}
BENCHMARK(BM_ResumeCoroutines)->Arg(1000);

void BM_EmptyFrame(benchmark::State& state) {
    Engine e;
    for (auto _ : state)
        e.RunFrame(0.01);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
