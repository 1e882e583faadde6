// Every ride of both parks drawn in a real window (SDL's offscreen driver) in the
// park scene of the real game, four copies side by side in the four states of
// its animator — resting, running up, riding, slowing down — so that people can
// see the states' poses (pictures under the build folder, park_rides/: resting
// and running up above, riding and slowing down below). The moving parts must
// stand differently riding than resting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "park/ParkController.h"
#include "platform/anim/Animator.h"
#include "platform/app/AppShell.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "tests/harness/OffscreenGLWindow.h"
#include "ui/GuiController.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

using namespace engine;

namespace {

struct Pose {
    const char* state;
    float normalizedTime;
};
// In reading order in every picture.
constexpr std::array<Pose, 4> kPoses{{{"Prepare", 0.5f}, {"Start", 0.6f}, {"Loop", 0.35f}, {"End", 0.45f}}};

class ParkRideShotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dataDir = std::filesystem::temp_directory_path() / ("park_rides_" + std::to_string(::getpid()));
        outDir = std::filesystem::path(RUNNER_BINARY_DIR) / "park_rides";
        std::filesystem::create_directories(outDir);
        Application::SetDataPath(dataDir.string());
        Resources::Instance().SetRoot(std::string(RUNNER_SOURCE_DIR) + "/assets");
        SetupGame(engine);
        AppShellOptions o;
        o.headless = false;
        o.audio = false;
        o.paced = false;
        o.window.width = 540;
        o.window.height = 960;
        o.window.hidden = true;
        o.window.fitToDisplay = false;
        shell = std::make_unique<AppShell>(engine, o);
        if (!shell->Ok()) GTEST_SKIP() << "no window here: " << shell->Error();
        test::PinGraphicsDriver();
        // Into the park the way back from a run leads there.
        GameBoot::SetStartRun(true);
        engine.Scenes().LoadSceneImmediate("SceneLogin");
        for (int i = 0; i < 400 && !(GameManager::Instance() && GameManager::Instance()->isPlaying); ++i)
            shell->Run(1);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        shell->Run(5);
        gm->GoToPlayground(false);
        for (int i = 0; i < 300 && (gm->IsChangingScene() || !gm->IsWrapperActive(GuiFrameID::MainFrameWrapper)); ++i)
            shell->Run(1);
        ASSERT_EQ(engine.Scenes().ActiveSceneName(), "ScenePlayground");
        // The pictures show the rides alone: no interface over them, the main
        // camera far from the park in front of them (it stays where it is put
        // while the park's character stands at its anchor).
        if (Node* ui = GuiController::Instance().root.Get()) ui->SetActive(false);
        camNode = engine.Scenes().FindWithTag("MainCamera");
        ASSERT_NE(camNode, nullptr);
        // Straight lines of sight: the four copies read as a two by two table.
        if (auto* cam = camNode->GetComponent<Camera>()) {
            cam->SetOrthographic(true);
            cam->SetFarClip(300.0f);
        }
    }
    void TearDown() override {
        shell.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::string Shot(const std::string& name) {
        const std::string path = (outDir / (name + ".png")).string();
        std::filesystem::remove(path);
        RenderSystem::Instance().Renderer().RequestScreenshot(path);
        shell->Run(1);
        return path;
    }

    static constexpr glm::vec3 kStage{0.0f, 0.0f, 320.0f};
    Engine engine{EngineConfig{.seed = 5}};
    std::unique_ptr<AppShell> shell;
    std::filesystem::path dataDir, outDir;
    GameManager* gm = nullptr;
    Node* camNode = nullptr;
};

TEST_F(ParkRideShotTest, EveryRideInItsFourStates) {
    for (Park park : {Park::Park01, Park::Park02}) {
        const ParkController::BuildingRange r = ParkController::Buildings(park);
        for (int i = r.firstFun; i < r.firstFun + r.funCount; ++i) {
            SCOPED_TRACE("fun building " + std::to_string(i));
            auto model = ParkController::Instance().GetFunBuildingModel(park, i, 5);
            ASSERT_TRUE(model);
            Node* stage = Node::Create("Stage");
            std::vector<Animator*> copies;
            for (size_t k = 0; k < kPoses.size(); ++k) {
                Node* ride = Instantiate(model, stage);
                ride->SetPosition(kStage);
                ride->SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));  // its front to the camera
                copies.push_back(ride->GetComponent<Animator>());
                ASSERT_NE(copies.back(), nullptr);
            }
            // How tall and wide the ride stands (its parts' scales bound their shapes).
            float top = 0.0f, half = 0.0f;
            std::vector<MeshRenderer*> parts;
            copies[0]->GetNode()->GetComponentsInChildren(parts, true);
            for (MeshRenderer* m : parts) {
                const glm::vec3 p = m->GetNode()->Position() - kStage;
                const glm::vec3 sz = glm::abs(m->GetNode()->LossyScale());
                top = std::max(top, p.y + sz.y);
                half = std::max(half, std::abs(p.x) + sz.x * 0.5f);
            }
            // Rest and run-up above, riding and slow-down below, left to right.
            const float column = half + 0.6f, row = top + 1.5f;
            for (size_t k = 0; k < kPoses.size(); ++k)
                copies[k]->GetNode()->SetPosition(kStage + glm::vec3(k % 2 == 0 ? -column : column,
                                                                     k < 2 ? row : 0.0f, 0.0f));
            // Tall enough for both rows, wide enough for both columns (9:16).
            auto* cam = camNode->GetComponent<Camera>();
            cam->SetOrthographicSize(std::max(row + 1.0f, (column + half + 0.5f) * 16.0f / 9.0f));
            camNode->SetPosition(kStage + glm::vec3(0.0f, row + 8.0f, -60.0f));
            camNode->LookAt(kStage + glm::vec3(0.0f, row, 0.0f));
            shell->Run(1);  // the animators enter their resting state
            for (size_t k = 0; k < kPoses.size(); ++k) {
                ASSERT_TRUE(copies[k]->Play(kPoses[k].state, 0, kPoses[k].normalizedTime));
                copies[k]->SetSpeed(0.0f);  // held in that pose for the picture
            }
            shell->Run(2);
            const std::string path = Shot("fun" + std::to_string(i) + "_states");
            int w = 0, h = 0, n = 0;
            unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
            ASSERT_NE(px, nullptr) << path;
            stbi_image_free(px);
            EXPECT_EQ(w, 540);
            // Riding, the ride's moving parts stand otherwise than at rest.
            const AnimatorController* c = copies[0]->Controller();
            ASSERT_NE(c, nullptr);
            float moved = 0.0f;
            for (const std::string& bone : c->BonePaths()) {
                Node* rest = copies[0]->GetNode()->Find(bone);
                Node* riding = copies[2]->GetNode()->Find(bone);
                if (!rest || !riding) continue;
                const float d = std::min(1.0f, std::abs(glm::dot(rest->LocalRotation(), riding->LocalRotation())));
                moved = std::max({moved, glm::degrees(2.0f * std::acos(d)),
                                  10.0f * glm::length(rest->LocalPosition() - riding->LocalPosition())});
            }
            EXPECT_GT(moved, 5.0f);
            Engine::Current().Destroy(stage);
            shell->Run(1);
        }
    }
}

}  // namespace
