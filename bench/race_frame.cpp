// One display frame of a race at 30 frames a second, headless: the player's
// racer played by the autopilot (its input recorded a race frame ahead), two
// opponents replaying built-in records, and the three or four race frames of
// 0.01 s that fall due, on the longest race track of the game's assets.
// Reports the time per display frame and the heap allocations per frame once
// the race is set up (expected: zero).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/data/Resources.h"
#include "race/sim/RaceAutopilot.h"
#include "race/sim/RaceWorld.h"
#include "tests/harness/AllocationCounter.h"

namespace {

void BM_RaceFrame(benchmark::State& state) {
    RaceTrackLibrary library;
    std::string why;
    if (!library.Load(engine::Resources::DefaultRoot().string(), why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const RaceTrackPattern* track = library.FindTrack(2);
    if (!track || track->data.size() < 2) {
        state.SkipWithError("race track 2 with two built-in records is missing");
        return;
    }
    const RaceCourse course = RaceCourse::Build(library, *track);
    const RaceSetting setting;
    std::array<RacerSim, 3> racers;
    RaceWorld world;
    world.Attach(course);
    for (size_t i = 0; i < racers.size(); ++i) {
        racers[i].Attach(course, setting);
        racers[i].SetPlayer(i == 0);
        if (i > 0 && !RaceRecord::Parse(track->data[i - 1], racers[i].Record(), why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        world.AddRacer(&racers[i]);
    }
    racers[0].Record().inputs.reserve(4096);
    RaceAutopilot pilot(3, 1.0f);
    RaceClock clock;
    auto start = [&] {
        racers[0].Record().inputs.clear();
        for (RacerSim& r : racers) r.RaceReady();
        world.Start();
        clock.Reset();
        for (RacerSim& r : racers) r.RaceStart();
    };
    start();
    int64_t frames = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        if (racers[0].IsFinished()) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        engine::test::AllocationCounter counter;
        if (auto in = pilot.Decide(racers[0], world.MoverX())) racers[0].RecordInput(world.CurrentFrame() + 1, *in);
        const int32_t due = clock.Advance(1.0 / 30.0);
        for (int32_t k = 0; k < due && !racers[0].IsFinished(); ++k) world.StepFrame();
        allocations += counter.Count();
        ++frames;
        benchmark::DoNotOptimize(racers[0].State().z);
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

}  // namespace

BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
