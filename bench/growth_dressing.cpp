// Character growth's costs: dressing (a role switch that puts a fresh role in
// the scene, dresses it in six worn parts with their skinned meshes moved onto
// its skeleton, and hangs the pet on it), and one frame of the fitting room
// headless (the frame's interface and the role turning in front of its camera).
#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "data/UserController.h"
#include "growth/FittingRoomFrameWrapper.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "ui/GuiController.h"

using namespace engine;

namespace {

struct Game {
    Engine engine;
    GameManager* gm = nullptr;
    Game() {
        Application::OverrideSystemLanguage(SystemLanguage::English);
        SetupGame(engine);
        Node* gmNode = Node::Create("GameManager");
        Node::Create("UICamera", gmNode)->AddComponent<Camera>();
        gm = gmNode->AddComponent<GameManager>();
        UserController::Instance().SetNetDataSink([](const std::string&) {});
        UserController::Instance().InitUserData("");
        gm->InitRoleData();
        // The pet follows only when owned.
        UserController::Instance().SetPetUnlock(3, 0);
        gm->SetCurPetID(3);
        Frame();
    }
    void Frame() { engine.RunFrame(1.0 / 30.0); }
};

void BM_DressRoleWithSixPartsAndPet(benchmark::State& state) {
    Game game;
    for (int i = 0; i < 3; ++i) {  // every role's template and every model loaded once
        game.gm->SetCurRoleID(i);
        game.gm->SwitchRole();
        game.Frame();
    }
    int role = 0;
    for (auto _ : state) {
        game.gm->SetCurRoleID(role);
        Node* r = game.gm->SwitchRole();
        benchmark::DoNotOptimize(r);
        role = (role + 1) % 3;
        state.PauseTiming();
        game.Frame();  // the old role's deferred destroy
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DressRoleWithSixPartsAndPet)->Unit(benchmark::kMicrosecond);

void BM_FittingRoomFrameWithTurningRole(benchmark::State& state) {
    Game game;
    game.gm->SwitchWrapper(GuiFrameID::FittingRoomFrameWrapper);
    for (int i = 0; i < 5; ++i)
        game.Frame();
    auto* frame = dynamic_cast<FittingRoomFrameWrapper*>(GuiController::Instance().CurFrame());
    Node* role = frame ? frame->Role() : nullptr;
    if (!role) {
        state.SkipWithError("the fitting room has no role");
        return;
    }
    float yaw = 180.0f;
    for (auto _ : state) {
        yaw += 3.0f;
        role->SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
        game.Frame();
    }
}
BENCHMARK(BM_FittingRoomFrameWithTurningRole)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
