// One frame of the park in building mode with every building of Park01 at
// level 5 (the rides playing their animators), the character walking its ways
// and the park frame shown:
//   BM_ParkFrameHeadless  the booted game headless: update, the animators with
//                         their bone poses, and draw submission through the
//                         headless renderer (the CPU's part);
//   BM_ParkFrameGL        the same game in a hidden 720 x 1280 window, each
//                         frame drawn by the GL renderer (llvmpipe here; for a
//                         phone-like budget LP_NUM_THREADS=2 under taskset).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "data/UserController.h"
#include "park/PlaygroundBuildingItem.h"
#include "park/PlaygroundController.h"
#include "platform/anim/Animator.h"
#include "platform/app/AppShell.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/data/Resources.h"
#include "tests/harness/BootedGame.h"

using namespace engine;

namespace {

// From a run into the park with every Park01 building complete, then the park frame.
template <class Step>
bool EnterCompletePark(Step step) {
    GameManager* gm = nullptr;
    for (int i = 0; i < 600; ++i) {
        gm = GameManager::Instance();
        if (gm && gm->isPlaying && gm->PlayerCtrl() && !gm->IsChangingScene()) break;
        step();
    }
    if (!gm) return false;
    UserController::Instance().userInfo.funBuildingCurLevel = {5, 5, 5, 5, 5};
    UserController::Instance().userInfo.foodBuildingCurLevel = {5, 5, 5};
    gm->SetCurPark(0);
    gm->GoToPlayground(false);
    for (int i = 0; i < 300 && gm->IsChangingScene(); ++i)
        step();
    if (!gm->PlaygroundCtrl()) return false;
    gm->SwitchWrapper(GuiFrameID::PlaygroundFrameWrapper);
    for (int i = 0; i < 90; ++i)
        step();  // the camera at the building view, the walk started
    return gm->PlaygroundCtrl()->allowDrag && gm->IsWrapperActive(GuiFrameID::PlaygroundFrameWrapper);
}

// What the measured frames showed: complete buildings, rides playing and the walk.
void Count(benchmark::State& state) {
    PlaygroundController* park = GameManager::Instance()->PlaygroundCtrl();
    int complete = 0, rides = 0;
    for (PlaygroundBuildingItem* b : park->playgroundBuildingItems) {
        complete += b->buildingLevel == 5 && b->Model() ? 1 : 0;
        if (Node* m = b->Model())
            if (auto* a = m->GetComponent<Animator>(); a && a->Controller()) ++rides;
    }
    state.counters["complete"] = complete;
    state.counters["rides"] = rides;
    state.counters["walking"] = park->IsWalking() ? 1 : 0;
}

void BM_ParkFrameHeadless(benchmark::State& state) {
    // Poses sampled as a window would: the rides' parts move.
    test::BootedGame::Options options;
    options.samplePoses = true;
    test::BootedGame game(options);
    Engine& engine = game.GetEngine();
    game.Start();
    if (!EnterCompletePark([&] { engine.RunFrame(1.0 / 30.0); })) {
        state.SkipWithError("the park did not open");
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.RunFrame(1.0 / 30.0);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    state.counters["ms/frame"] = ns / static_cast<double>(state.iterations()) / 1e6;
    Count(state);
}
BENCHMARK(BM_ParkFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(900);

void BM_ParkFrameGL(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("park_bench_" + std::to_string(::getpid()));
    {
        Engine engine;
        Application::SetDataPath(data.string());
        Resources::Instance().SetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
        SetupGame(engine);
        AppShellOptions o;
        o.headless = false;
        o.audio = false;
        o.paced = false;
        o.window.width = 720;
        o.window.height = 1280;
        o.window.hidden = true;
        auto shell = std::make_unique<AppShell>(engine, o);
        if (!shell->Ok()) {
            state.SkipWithError(("no window: " + shell->Error()).c_str());
            return;
        }
        GameBoot::SetStartRun(true);
        engine.Scenes().LoadSceneImmediate("SceneLogin");
        if (!EnterCompletePark([&] { shell->Run(1); })) {
            state.SkipWithError("the park did not open");
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        for (auto _ : state)
            shell->Run(1);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        state.counters["ms/frame"] = ns / static_cast<double>(state.iterations()) / 1e6;
        Count(state);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_ParkFrameGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
