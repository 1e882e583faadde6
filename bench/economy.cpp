// The economy's two hot moments: opening the shop frame and showing each of its
// pages (gold packs, prop packs, the box page with its countdowns) with the
// layout pass, and the end of a run as the economy sees it — every day counter
// a run feeds, the day's missions refreshed, a won box stored and the record
// saved to the settings store (written through to disk).
#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "economy/ShopController.h"
#include "economy/ShopFrameWrapper.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRenderSystem.h"
#include "tests/harness/TempFolder.h"
#include "ui/GuiController.h"

using namespace engine;

namespace {

struct Game {
    test::TempFolder folder;
    Engine engine;
    GameManager* gm = nullptr;
    Game() {
        Application::OverrideSystemLanguage(SystemLanguage::English);
        Application::SetDataPath(folder.Path().string());
        SetupGame(engine);
        Node* gmNode = Node::Create("GameManager");
        Node::Create("UICamera", gmNode)->AddComponent<Camera>();
        gm = gmNode->AddComponent<GameManager>();
        gm->UserID = "bench";
        UserController::Instance().SetNetDataSink([](const std::string&) {});
        UserController::Instance().InitUserData("");
        DateTime t{};
        TimeController::MakeDateTime(2026, 6, 1, 12, 0, 0, t);
        TimeController::Instance().InitTime(t);
        Frame();
    }
    void Frame() { engine.RunFrame(1.0 / 30.0); }
};

void BM_OpenShopWithAllPages(benchmark::State& state) {
    Game game;
    GuiController& gui = GuiController::Instance();
    gui.GetGuiFrame(GuiFrameID::ShopFrameWrapper);
    for (const char* item : {"GoldItem", "PropItem", "RewardItem"})
        gui.GetGuiItem(item);
    game.gm->AddEndlessBox();
    game.gm->AddEndlessBox();
    game.gm->OpenEndlessBox(0);
    for (auto _ : state) {
        ShopFrameWrapper::shopType = 1;
        gui.SwitchWrapper(GuiFrameID::ShopFrameWrapper);
        game.Frame();  // the frame starts: entries made, the gold page filled
        Node* shop = gui.CurWrapper();
        for (const char* tab : {"ShopToggle_Tool", "ShopToggle_Treasure"})
            if (Toggle* t = CommonTool::GetComponentByName<Toggle>(shop, tab)) t->SetIsOn(true);
        UIRenderSystem::Instance().Prepare();
        state.PauseTiming();
        gui.ClearUI();
        game.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenShopWithAllPages)->Unit(benchmark::kMillisecond);

void BM_RunEndFeedsEveryMissionAndSaves(benchmark::State& state) {
    Game game;
    GameManager& gm = *game.gm;
    gm.GetMission();
    float distance = 512.0f;
    for (auto _ : state) {
        // What the end of a run calls: the run's counters, each prop used, a won
        // box, the missions refreshed; the record saved as the result credits gold.
        gm.RecordEndlessData(distance, 120);
        gm.SetTodayUsePropCount(1);
        gm.SetTodayUsePropCount(1);
        gm.AddEndlessBox();
        benchmark::DoNotOptimize(gm.GetMission());
        gm.SetTotalGold(gm.TotalGold() + 120);
        distance += 1.0f;
        state.PauseTiming();
        ShopController::Instance().SetPlayerEndlessBoxList(EndlessBoxList{});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RunEndFeedsEveryMissionAndSaves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
