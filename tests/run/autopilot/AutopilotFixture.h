/*
 * Sets up a game in its constructor and steps it by a fixed frame time. A test constructs it,
 * calls UntilRunning to get through the loading, then plays on with Frames. Each instance keeps
 * its saved data in a temporary folder, removed at the end.
 */
#pragma once
// The real game booted headless from its login scene into a run, with the
// autopilot playing: the test bed of the whole-run tests of this folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "platform/anim/AnimationSettings.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "run/autopilot/Autopilot.h"
#include "run/frames/RunFrameWrapper.h"
#include "run/runner/PlayerController.h"
#include "run/track/PatternController.h"
#include "run/track/TestPattern.h"

namespace autopilot_test {

constexpr double kFrame = 1.0 / 30.0;

class PilotedGame {
  public:
    // The order matters: the data path is set before the park is stored in PlayerPrefs, and park
    // and start flag before the login scene loads. Seed, process id and park name the folder, so
    // test processes running side by side don't share one.
    PilotedGame(uint64_t seed, int park) : engine(engine::EngineConfig{.seed = seed, .headless = true}) {
        dataDir = std::filesystem::temp_directory_path() /
                  ("autopilot_" + std::to_string(seed) + "_" + std::to_string(::getpid()) + "_" +
                   std::to_string(park));
        std::filesystem::remove_all(dataDir);
        engine::Application::SetDataPath(dataDir.string());
        engine::Resources::Instance().SetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
        SetupGame(engine);
        engine::AnimationSettings::Current().samplePoses = false;
        engine::PlayerPrefs::SetInt("CurPark", park);
        GameBoot::SetStartRun(true);
        engine.Scenes().LoadSceneImmediate("SceneLogin");
        pilot = std::make_unique<Autopilot>(engine);
    }
    ~PilotedGame() {
        // The pilot was made with the engine, so it goes first; the engine outlives this body. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        pilot.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    GameManager* gm() const { return GameManager::Instance(); }
    // Null until both the manager and its player exist.
    PlayerController* runner() const { return gm() ? gm()->playerCtrl.Get() : nullptr; }

    // Stops on the first frame with a run in play, or gives false after maxFrames: 400 are about
    // 13.3 s of game time.
    bool UntilRunning(int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            engine.RunFrame(kFrame);
            if (gm() && gm()->isPlaying && gm()->playerCtrl && PatternController::Instance()) return true;
        }
        return false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(kFrame);
    }

    std::filesystem::path dataDir;
    engine::Engine engine;
    std::unique_ptr<Autopilot> pilot;
};

}  // namespace autopilot_test
