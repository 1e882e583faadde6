#include "tests/harness/BootedGame.h"

#include <string>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "platform/anim/AnimationSettings.h"
#include "platform/app/Application.h"
#include "platform/data/Resources.h"
#include "run/runner/PlayerController.h"

namespace engine::test {

BootedGame::BootedGame() : BootedGame(Options{}) {}

BootedGame::BootedGame(const Options& options)
    : data_("game"), engine_(EngineConfig{.seed = options.seed, .headless = true}) {
    Application::SetDataPath(data_.Path().string());
    Resources::Instance().SetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
    SetupGame(engine_);
    AnimationSettings::Current().samplePoses = options.samplePoses;
    GameBoot::SetStartRun(options.startRun);
}

BootedGame::~BootedGame() = default;

void BootedGame::Start() {
    engine_.Scenes().LoadSceneImmediate("SceneLogin");
}

void BootedGame::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_.RunFrame(kFrame);
}

bool BootedGame::UntilRunning(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        engine_.RunFrame(kFrame);
        GameManager* gm = GameManager::Instance();
        // A scene change still running is not yet the run (the park's character
        // is a runner too, and a run left for the park leaves isPlaying set).
        if (gm && gm->isPlaying && gm->playerCtrl && !gm->IsChangingScene()) return true;
    }
    return false;
}

}  // namespace engine::test
