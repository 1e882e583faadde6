// Tween and gesture hot paths: a frame advancing 500 endless tweens (moves,
// scales, rotations and Catmull-Rom paths on their own nodes), and a frame of
// input with a two-finger pinch recognized into gestures. Reports the cost per
// frame and the heap allocations per frame in steady state (expected: zero).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/GestureRecognizer.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/Tween.h"
#include "tests/harness/AllocationCounter.h"

using namespace engine;

namespace {

// Builds a fresh engine, lets setup fill it, and times whole frames with its own clock so that the
// counters can be worked out by hand afterwards. perFrameItems only divides the result: a frame of
// 50 us with 500 items is reported as 100 ns/item.
template <class Setup>
void MeasureFrames(benchmark::State& state, Setup setup, double perFrameItems) {
    Engine engine;
    setup(engine);
    // One second of game time passes before anything is counted, so first-use work and growing
    // buffers stay out of the steady-state figures.
    for (int i = 0; i < 30; ++i)
        engine.RunFrame(1.0 / 30.0);
    // The allocation count is a running total, so the value here is subtracted after the loop;
    // otherwise setup and warm-up would be included.
    const uint64_t before = engine::test::AllocationCounter::Total();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.RunFrame(1.0 / 30.0);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    const uint64_t made = engine::test::AllocationCounter::Total() - before;
    double frames = static_cast<double>(state.iterations());
    state.counters["us/frame"] = ns / frames / 1000.0;
    state.counters["ns/item"] = ns / frames / perFrameItems;
    state.counters["allocs/frame"] = static_cast<double>(made) / frames;
    // Fingers still down after the last frame; a figure for checking that the queued input really
    // reached the frames.
    state.counters["touches_at_end"] = Input::TouchCount();
}

void BM_TweenFrame(benchmark::State& state) {
    const int count = 500;
    MeasureFrames(
        state,
        [&](Engine&) {
            const std::vector<glm::vec3> path{{0, 0, 0}, {2, 1, 3}, {4, 0, 6}, {6, 1, 9}};
            for (int i = 0; i < count; ++i) {
                Node* n = Node::Create("t");
                // The remainder splits the 500 nodes evenly, 125 for each of the four kinds of
                // tween.
                switch (i % 4) {
                    case 0:
                        Tween::Move(n, {5, 0, 5}, 2.0f).SetLoops(-1, LoopType::Yoyo);
                        break;
                    case 1:
                        Tween::Scale(n, 2.0f, 1.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
                        break;
                    case 2:
                        Tween::LocalRotateBy(n, {0, 360, 0}, 3.0f).SetEase(Ease::Linear).SetLoops(-1);
                        break;
                    default:
                        Tween::LocalPath(n, path, 4.0f).SetLoops(-1, LoopType::Restart);
                        break;
                }
            }
        },
        count);
}
BENCHMARK(BM_TweenFrame);

void BM_PinchGestureFrame(benchmark::State& state) {
    MeasureFrames(
        state,
        [](Engine& engine) {
            auto& input = InputSystem::Instance();
            // The result is not used; the call is there to have the recognizer in place before the
            // first frame runs.
            GestureRecognizer::Instance();
            // Two fingers that keep pinching in and out for the whole measurement.
            const int64_t start = engine.GetTime().frameCount + 1;
            // One cycle takes 60 frames. The fingers part from 120 to 320 units from offset 0,
            // then close again from offset 31 for 28 frames, which ends at 59, before the next
            // cycle begins at 60. Overlapping swipes would give one finger two paths at once.
            for (int f = 0; f < 200000; f += 60) {
                input.QueueSwipe(start + f, {300, 600}, {200, 600}, 30, InputSystem::Pointer::Finger, 1);
                input.QueueSwipe(start + f, {420, 600}, {520, 600}, 30, InputSystem::Pointer::Finger, 2);
                input.QueueSwipe(start + f + 31, {200, 600}, {300, 600}, 28, InputSystem::Pointer::Finger, 1);
                input.QueueSwipe(start + f + 31, {520, 600}, {420, 600}, 28, InputSystem::Pointer::Finger, 2);
            }
        },
        1.0);
}
// The fixed count keeps the run inside the queued input: 30 warm-up frames and 20000 measured
// ones, against about 200000 frames of swipes.
BENCHMARK(BM_PinchGestureFrame)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
