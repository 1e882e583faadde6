// One frame of a running run with every floor full of items, headless: the real
// game booted from its login scene into a run, every floor pinned to the
// densest pattern of the top-speed bag, the speed at 15, and the magnet and a
// flight running the whole time (high coins shown, coins pulled in), the runner
// protected so that the run goes on. Reports the time per frame and the heap
// allocations and nodes created per frame once warmed up (expected: zero).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "platform/anim/AnimationSettings.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/Resources.h"
#include "run/frames/RunFrameWrapper.h"
#include "run/runner/PlayerController.h"
#include "run/track/PatternController.h"
#include "run/track/TestPattern.h"
#include "tests/harness/AllocationCounter.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30.0;

// The pattern of 24..35 that places the most items.
int DensestHighPattern(const PatternController& track) {
    int best = 24, most = -1;
    const auto& items = track.patternItem[static_cast<size_t>(track.curPatternID)].items;
    for (int p = 24; p < 36 && p < static_cast<int>(items.size()); ++p) {
        int n = 0;
        for (const auto* lane :
             {&items[p].itemType_Left, &items[p].itemType_Middle, &items[p].itemType_Right})
            for (const auto& slot : *lane)
                n += (slot.content[0] != 0) + (slot.content[2] != 0);
        if (n > most) {
            most = n;
            best = p;
        }
    }
    return best;
}

void BM_RunItemsFrame(benchmark::State& state) {
    const auto data =
        std::filesystem::temp_directory_path() / ("bench_run_items_" + std::to_string(::getpid()));
    {
        Engine e(EngineConfig{.seed = 3, .headless = true});
        Application::SetDataPath(data.string());
        Resources::Instance().SetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
        SetupGame(e);
        AnimationSettings::Current().samplePoses = false;
        GameBoot::SetStartRun(true);
        e.Scenes().LoadSceneImmediate("SceneLogin");
        GameManager* gm = nullptr;
        for (int i = 0; i < 400; ++i) {
            e.RunFrame(kFrame);
            gm = GameManager::Instance();
            if (gm && gm->isPlaying && gm->playerCtrl && PatternController::Instance()) break;
        }
        PatternController* track = PatternController::Instance();
        if (!gm || !gm->playerCtrl || !track) {
            state.SkipWithError("the run did not start");
            return;
        }
        Node::Create("TestPattern")->AddComponent<TestPattern>()->index = DensestHighPattern(*track);
        gm->speed = 15.0f;
        gm->OnReset();
        if (auto* frame = RunFrameWrapper::Current()) frame->runStep = false;
        PlayerController* runner = gm->playerCtrl.Get();
        runner->InvincibleForDistance(1.0e9f);
        for (int i = 0; i < 300; ++i)
            e.RunFrame(kFrame);  // every floor now holds the pinned pattern
        runner->Magnet(1.0e6f);
        runner->Fly(1.0e6f);
        for (int i = 0; i < 600; ++i)
            e.RunFrame(kFrame);

        const uint64_t nodesBefore = e.NodesCreated();
        const uint64_t before = engine::test::AllocationCounter::Total();
        const auto t0 = std::chrono::steady_clock::now();
        for (auto _ : state)
            e.RunFrame(kFrame);
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        const uint64_t allocated = engine::test::AllocationCounter::Total() - before;
        const double frames = static_cast<double>(state.iterations());
        state.counters["us/frame"] = ns / frames / 1000.0;
        state.counters["allocs/frame"] = static_cast<double>(allocated) / frames;
        state.counters["nodesCreated"] = static_cast<double>(e.NodesCreated() - nodesBefore);
        state.counters["pattern"] = TestPattern::Instance() ? TestPattern::Instance()->index : -1;
        state.counters["flying"] = runner->isFly ? 1 : 0;
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_RunItemsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
