// One display frame of a race in the race scene at 30 frames a second,
// headless but with the bones posed as a window would draw them: the track
// builder's sections of the longest race track with their item looks and
// scenery, three racers in their dressed role models (the player played by the
// autopilot, two opponents replaying built-in records) stepped through the race
// frames that fall due, the moving obstacles' looks following them, and the
// engine's frame: the racers' animation states, effects and bodies following
// the simulation. Reports the time per display frame and the heap allocations
// per frame once the race is set up (expected: zero).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

#include "core/GameSetup.h"
#include "platform/anim/AnimationSettings.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "race/RacePlayer.h"
#include "race/TrackController.h"
#include "race/sim/RaceAutopilot.h"
#include "race/sim/RaceWorld.h"
#include "tests/harness/AllocationCounter.h"
#include "tests/harness/TempFolder.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30.0;

void BM_RaceSceneFrame(benchmark::State& state) {
    test::TempFolder scratch("bench");
    Engine e;
    Application::SetDataPath(scratch.Path().string());
    SetupGame(e);
    AnimationSettings::Current().samplePoses = true;
    e.Scenes().LoadSceneImmediate("RaceBenchScene");
    auto* track = Node::Create("RaceRoot")->AddComponent<TrackController>();
    int index = -1;
    for (int i = 0; i < track->TrackCount(); ++i)
        if (track->Library().Tracks()[static_cast<size_t>(i)].id == 2) index = i;
    if (index < 0) {
        state.SkipWithError("race track 2 is missing");
        return;
    }
    track->BuildRaceTrack(index, 0);
    const RaceCourse& course = track->Course();
    const RaceTrackPattern& res = *track->CurrentTrack();
    const RaceSetting setting;
    std::array<RacePlayer*, 3> racers{};
    RaceWorld world;
    world.Attach(course);
    for (size_t i = 0; i < racers.size(); ++i) {
        racers[i] = Node::Create(i == 0 ? "RacePlayer" : "RaceOpponent")->AddComponent<RacePlayer>();
        const std::vector<int> equips = i == 0 ? std::vector<int>{} : std::vector<int>{101, 201, 301, 401, 501, 601};
        racers[i]->MakeDressed(course, setting, i == 0, static_cast<int>(i % 2), equips);
        std::string why;
        if (i > 0 && !RaceRecord::Parse(res.data[i - 1], racers[i]->Sim().Record(), why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        if (i > 0) racers[i]->SetTransparent(0.25f);
        world.AddRacer(&racers[i]->Sim());
    }
    RaceAutopilot pilot(3, 1.0f);
    RaceClock clock;
    auto start = [&] {
        racers[0]->Sim().Record().inputs.clear();
        for (RacePlayer* r : racers) r->Sim().RaceReady();
        world.Start();
        clock.Reset();
        for (RacePlayer* r : racers) r->Sim().RaceStart();
    };
    auto frame = [&] {
        RacerSim& player = racers[0]->Sim();
        if (auto in = pilot.Decide(player, world.MoverX())) player.RecordInput(world.CurrentFrame() + 1, *in);
        const int32_t due = clock.Advance(kFrame);
        for (int32_t k = 0; k < due && !player.IsFinished(); ++k) world.StepFrame();
        track->MoveMovers(world.MoverX());
        e.RunFrame(kFrame);
    };
    start();
    for (int i = 0; i < 300; ++i) frame();  // every state and effect has been entered once

    uint64_t allocated = 0;
    int64_t frames = 0;
    int64_t raceFrames = 0;
    int restarts = 0;
    double ns = 0;
    for (auto _ : state) {
        if (racers[0]->Sim().IsFinished()) {
            state.PauseTiming();
            raceFrames += world.CurrentFrame();
            ++restarts;
            start();
            state.ResumeTiming();
        }
        const uint64_t before = test::AllocationCounter::Total();
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        allocated += test::AllocationCounter::Total() - before;
        ++frames;
    }
    state.counters["ns/frame"] = frames ? ns / static_cast<double>(frames) : 0;
    raceFrames += world.CurrentFrame();
    // About 3.3 race frames fall due per display frame at 30 frames a second.
    state.counters["raceFrames/frame"] = frames ? static_cast<double>(raceFrames) / static_cast<double>(frames) : 0;
    state.counters["races"] = restarts;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_RaceSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
