// The run's content drawn in a real window (SDL's offscreen driver) from the
// real game: both themes with coins, power-ups and obstacles on the track, a
// magnet pulling coins in, a flight over high coins and a hit. Each picture is
// written under the build folder (run_shots/) for people to look at, and
// checked for what must be in it: gold coins, and the hit's sparks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "platform/app/AppShell.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/render/RenderSystem.h"
#include "run/autopilot/Autopilot.h"
#include "run/frames/RunFrameWrapper.h"
#include "run/runner/PlayerController.h"
#include "run/track/PatternController.h"
#include "run/track/TestPattern.h"
#include "tests/harness/OffscreenGLWindow.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace engine;

namespace {

class RunContentShotTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dataDir = std::filesystem::temp_directory_path() /
                  ("run_shots_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
        outDir = std::filesystem::path(RUNNER_BINARY_DIR) / "run_shots";
        std::filesystem::create_directories(outDir);
        Application::SetDataPath(dataDir.string());
        Resources::Instance().SetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
        SetupGame(engine);
        PlayerPrefs::SetInt("CurPark", GetParam());
        AppShellOptions o;
        o.headless = false;
        o.audio = false;
        o.window.width = 360;
        o.window.height = 640;
        o.window.hidden = true;
        shell = std::make_unique<AppShell>(engine, o);
        if (!shell->Ok()) GTEST_SKIP() << "no window here: " << shell->Error();
        test::PinGraphicsDriver();  // the sanitizers' leak report can then name the GL driver
        GameBoot::SetStartRun(true);
        engine.Scenes().LoadSceneImmediate("SceneLogin");
        for (int i = 0; i < 400 && !Running(); ++i)
            shell->Run(1);
        ASSERT_TRUE(Running());
        gm = GameManager::Instance();
        runner = gm->playerCtrl.Get();
        pin = Node::Create("TestPattern")->AddComponent<TestPattern>();
        pilot = std::make_unique<Autopilot>(engine);
    }
    void TearDown() override {
        pilot.reset();
        shell.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    static bool Running() {
        GameManager* g = GameManager::Instance();
        return g && g->isPlaying && g->playerCtrl && PatternController::Instance();
    }
    // A fresh run on `pattern` at `speed`, run until the runner is at `z`.
    void RunTo(int pattern, float speed, float z) {
        pin->index = pattern;
        gm->speed = speed;
        gm->OnReset();
        if (auto* frame = RunFrameWrapper::Current()) frame->runStep = false;
        pilot->Forget();
        for (int i = 0; i < 900 && runner->GetNode()->Position().z < z && gm->life > 0.0f; ++i)
            shell->Run(1);
    }
    std::string Shot(const std::string& name) {
        const std::string path = (outDir / (name + ".png")).string();
        std::filesystem::remove(path);
        RenderSystem::Instance().Renderer().RequestScreenshot(path);
        shell->Run(1);
        return path;
    }
    // Pixels of the picture near a colour.
    static int Count(const std::string& path, int r, int g, int b, int tolerance) {
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
        if (!px) return -1;
        int count = 0;
        for (int i = 0; i < w * h; ++i)
            if (std::abs(px[i * 3] - r) <= tolerance && std::abs(px[i * 3 + 1] - g) <= tolerance &&
                std::abs(px[i * 3 + 2] - b) <= tolerance)
                ++count;
        stbi_image_free(px);
        return count;
    }
    const char* Theme() const { return GetParam() == 0 ? "candy" : "city"; }

    Engine engine{EngineConfig{.seed = 5}};
    std::unique_ptr<AppShell> shell;
    std::unique_ptr<Autopilot> pilot;
    std::filesystem::path dataDir, outDir;
    GameManager* gm = nullptr;
    PlayerController* runner = nullptr;
    TestPattern* pin = nullptr;
};

TEST_P(RunContentShotTest, CoinsPowerUpsAndObstaclesOnTheTrack) {
    RunTo(32, 10.0f, 18.0f);  // double gold, cakes or vans, a barrier, a roller
    const std::string path = Shot(std::string(Theme()) + "_track");
    EXPECT_GT(Count(path, 0xff, 0xc2, 0x1a, 60), 50) << "gold coins or the x2 badge in view";
}

TEST_P(RunContentShotTest, AMagnetPullsCoinsIn) {
    RunTo(3, 9.0f, 24.0f);  // twin coin lines
    runner->Magnet(10.0f);
    shell->Run(12);
    const std::string path = Shot(std::string(Theme()) + "_magnet");
    EXPECT_GT(Count(path, 0xff, 0xc2, 0x1a, 60), 20);
}

TEST_P(RunContentShotTest, AFlightOverHighCoins) {
    RunTo(17, 9.0f, 26.0f);  // the flight pickup and a carpet of high coins
    if (!runner->isFly) runner->Fly(8.0f);
    shell->Run(40);
    EXPECT_TRUE(runner->isFly);
    const std::string path = Shot(std::string(Theme()) + "_flight");
    EXPECT_GT(Count(path, 0xff, 0xc2, 0x1a, 60), 50) << "high coins shown";
}

TEST_P(RunContentShotTest, AHitSparksAndShakes) {
    pilot->steering = false;
    RunTo(GetParam() == 0 ? 13 : 14, 9.0f, 1000.0f);  // a block in the middle lane; the runner stays there
    ASSERT_LE(gm->life, 0.0f);
    const std::string path = Shot(std::string(Theme()) + "_hit");
    EXPECT_GT(Count(path, 0xff, 0xb0, 0x30, 70), 5) << "orange sparks of the hit";
}

INSTANTIATE_TEST_SUITE_P(Themes, RunContentShotTest, ::testing::Values(0, 1));

}  // namespace
