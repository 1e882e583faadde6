// The run scene as a phone shows it, drawn by the GL renderer in a hidden
// 720 x 1280 window (SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise): the real game booted from its login scene into a run, with its
// HUD, and frames run back to back (unpaced), each one swapped.
//   BM_RunSceneRender/0  the run as it starts: the track, its buildings, the
//                        runner and whatever the first patterns place;
//   BM_RunSceneRender/1  every floor pinned to the densest pattern of the
//                        top-speed bag at speed 15, the magnet and a flight
//                        running (high coins shown, coins pulled in, the
//                        power-up effects on the runner).
// The time is wall time per frame over many frames, so the two frames the
// driver may hold in flight do not hide any cost; "cpu_ms/frame" is the CPU time
// of all the process's threads (the game, the driver and its rasterizer
// threads) per frame, which other work on the same cores does not inflate as
// much; "wait_ms/frame" is how long the game waited for the driver to finish the
// frame before the last (the rasterizer is the slower side when it is large).
// Every frame is its own one-frame loop, which advances game time by exactly
// 1/30 s, so a run of the benchmark is the same frames each time: with
// RUN_SCENE_SHOTS set to a folder it writes the last frame of each case there
// (run_scene_0.png, run_scene_1.png) for comparing pictures. For the phone-like
// budget:
//   LP_NUM_THREADS=2 taskset -c 13,14 build/release/bench/bench_run_scene_render
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "platform/app/AppShell.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/Resources.h"
#include "platform/render/IRenderer.h"
#include "platform/render/RenderSystem.h"
#include "run/frames/RunFrameWrapper.h"
#include "run/runner/PlayerController.h"
#include "run/track/PatternController.h"
#include "run/track/TestPattern.h"
#include "tests/harness/OffscreenGLWindow.h"

using namespace engine;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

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

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool Running() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->isPlaying && gm->playerCtrl && PatternController::Instance();
}

void BM_RunSceneRender(benchmark::State& state) {
    const bool dense = state.range(0) != 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto data = std::filesystem::temp_directory_path() /
                      ("bench_run_scene_" + std::to_string(::getpid()) + "_" + std::to_string(dense));
    {
        Engine e(EngineConfig{.seed = 3});
        Application::SetDataPath(data.string());
        Resources::Instance().SetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
        SetupGame(e);
        AppShellOptions o;
        o.headless = false;
        o.audio = false;
        o.paced = false;
        o.window.width = kWidth;
        o.window.height = kHeight;
        o.window.hidden = true;
        o.window.fitToDisplay = false;  // the phone's size, whatever the display
        AppShell shell(e, o);
        if (!shell.Ok()) {
            state.SkipWithError(("no window: " + shell.Error()).c_str());
            return;
        }
        test::PinGraphicsDriver();  // the sanitizers' leak report can then name the GL driver
        GameBoot::SetStartRun(true);
        e.Scenes().LoadSceneImmediate("SceneLogin");
        auto frames = [&shell](int n) {
            for (int i = 0; i < n; ++i)
                shell.Run(1);
        };
        for (int i = 0; i < 400 && !Running(); ++i)
            shell.Run(1);
        if (!Running()) {
            state.SkipWithError("the run did not start");
            return;
        }
        GameManager* gm = GameManager::Instance();
        PlayerController* runner = gm->playerCtrl.Get();
        // Protected either way, so that the run goes on for as long as it is measured.
        runner->InvincibleForDistance(1.0e9f);
        if (dense) {
            Node::Create("TestPattern")->AddComponent<TestPattern>()->index =
                DensestHighPattern(*PatternController::Instance());
            gm->speed = 15.0f;
            gm->OnReset();
            if (auto* frame = RunFrameWrapper::Current()) frame->runStep = false;
            runner = gm->playerCtrl.Get();
            runner->InvincibleForDistance(1.0e9f);
            frames(300);  // every floor now holds the pinned pattern
            runner->Magnet(1.0e6f);
            runner->Fly(1.0e6f);
        }
        frames(300);

        const double cpu0 = ProcessCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        double throttle = 0.0;
        for (auto _ : state) {
            shell.Run(1);
            throttle += shell.Renderer().ThrottleSeconds();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const double cpuMs = ProcessCpuMs() - cpu0;
        const RenderStats& s = shell.Renderer().Stats();
        state.counters["ms/frame"] = ms / static_cast<double>(state.iterations());
        state.counters["cpu_ms/frame"] = cpuMs / static_cast<double>(state.iterations());
        state.counters["wait_ms/frame"] = throttle * 1e3 / static_cast<double>(state.iterations());
        state.counters["gpu_ms"] = shell.Renderer().GpuFrameMs();
        state.counters["views"] = s.views;
        state.counters["clears"] = s.clears;
        state.counters["draws"] = s.drawCalls;
        state.counters["triangles"] = static_cast<double>(s.triangles);
        state.counters["ui_draws"] = s.uiDrawCalls;
        state.counters["instanced"] = s.instancedDraws;
        state.counters["items"] = s.itemsSubmitted;
        state.counters["outside"] = s.itemsOutside;
        state.counters["particles"] = s.particles;
        state.counters["flying"] = runner->isFly ? 1 : 0;
        if (const char* folder = std::getenv("RUN_SCENE_SHOTS")) {
            shell.Renderer().RequestScreenshot(
                (std::filesystem::path(folder) / ("run_scene_" + std::to_string(dense) + ".png")).string());
            shell.Run(1);
        }
        state.SetLabel(dense ? "items on every floor, magnet and flight" : "the run as it starts");
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
// A fixed count of frames: each run boots the whole game, so it is done once.
BENCHMARK(BM_RunSceneRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
