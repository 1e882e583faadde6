/*
 * Keeps the two developer options in one engine singleton, so they can be set before a GameBoot
 * component exists, and runs the login scene's start coroutine, which has GameManager open a run
 * or the login frame.
 */
#include "core/GameBoot.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {
struct BootOptions {
    bool startRun = true;
    int park = -1;
};
}  // namespace

void GameBoot::SetStartRun(bool on) {
    Engine::Current().Singleton<BootOptions>().startRun = on;
}
bool GameBoot::StartRun() {
    return Engine::Current().Singleton<BootOptions>().startRun;
}

void GameBoot::SetParkOverride(int park) {
    Engine::Current().Singleton<BootOptions>().park = park;
}
int GameBoot::ParkOverride() {
    return Engine::Current().Singleton<BootOptions>().park;
}

void GameBoot::Start() {
    StartCoroutine(Boot());
}

Routine GameBoot::Boot() {
    co_await WaitSeconds(0.1f);
    // Looked up after the wait, so a manager that woke in the meantime is found too.
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("GameBoot: no game manager in the login scene");
        co_return;
    }
    if (StartRun()) {
        // The run frame starts the run once the run scene has loaded.
        gm->GoToParkour();
        co_return;
    }
    gm->SwitchWrapper(GuiFrameID::LoginFrameWrapper);
}
