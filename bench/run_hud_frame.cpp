// One frame of a running run with the run frame updating its HUD, headless: the
// real game booted from its login scene into a run, the runner protected so the
// run goes on at its rising speed, the gold, score and distance texts changing
// every frame (a coin and a point a frame on top of the run's own distance),
// two countdown bars counting, every floor on one item pattern. Reports the time per frame and the heap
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

// A coin and a point every frame, and half a unit more distance, so that each
// of the three numbers the HUD shows changes every frame.
struct Ticker : Component {
    void Update() override {
        if (GameManager* gm = GameManager::Instance()) {
            gm->gold += 1;
            gm->score += 1.0f;
            gm->distance += 0.5f;
        }
    }
};

void BM_RunHudFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("bench_run_hud_" + std::to_string(::getpid()));
    {
        Engine e(EngineConfig{.seed = 5, .headless = true});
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
            if (gm && gm->isPlaying && gm->playerCtrl && RunFrameWrapper::Current()) break;
        }
        RunFrameWrapper* frame = RunFrameWrapper::Current();
        if (!gm || !gm->playerCtrl || !frame) {
            state.SkipWithError("the run did not start");
            return;
        }
        PlayerController* runner = gm->playerCtrl.Get();
        runner->InvincibleForDistance(1.0e9f);
        Node::Create("Ticker")->AddComponent<Ticker>();
        frame->InitCountDown(1.0e9f, ItemClipID::ClipInvincibleDistance);
        frame->InitCountDown(1.0e6f, ItemClipID::ClipSprint);
        // Every floor on one pattern of coins, tokens and obstacles: the run's
        // own content stays the same, so the frame's cost is what changes.
        Node::Create("TestPattern")->AddComponent<TestPattern>()->index = 0;
        for (int i = 0; i < 900; ++i)
            e.RunFrame(kFrame);  // past the start line, the first bend change under way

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
        int bars = 0;
        for (const auto& bar : frame->skillCountList)
            bars += bar && bar->GetNode()->ActiveSelf();
        state.counters["bars"] = bars;
        state.counters["speed"] = gm->speed;
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_RunHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
