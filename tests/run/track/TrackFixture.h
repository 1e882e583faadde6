#pragma once
// The level generator's test bed: a fresh engine with the engine's and the game's
// components, a game manager, a node tagged "Player" that the tests move, and a
// generator — either the game's own ("Pattern/PatternController" over the real
// assets) or a small one over the fixture assets of this folder, whose themes
// have one building and one item template each (and one item pattern, pinned
// with the test override).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/GameManager.h"
#include "core/RegisterGameComponents.h"
#include "platform/app/Application.h"
#include "platform/app/RegisterEngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "run/track/PatternController.h"
#include "run/track/TestPattern.h"
#include "tests/harness/TempFolder.h"

namespace track_test {

using engine::Node;
using Floor = PatternController::QueueFloor;

constexpr double kFrame = 1.0 / 30.0;
constexpr int kCandy = 0;
constexpr int kTheme2 = 1;

// Reads the renderer's fields while the renderer component is not registered, so
// that the real building templates load in a build without it.
class MeshRendererStandIn : public engine::Component {
    RUNNER_FIELDS(mesh, shader, color, renderQueue);

  public:
    const char* TypeName() const override { return "MeshRenderer"; }
    std::string mesh;
    std::string shader;
    glm::vec4 color{1.0f};
    int renderQueue = -1;
};

// Moves its node along +z at `speed` units per second.
class ForwardRunner : public engine::Component {
  public:
    float speed = 8.0f;
    void Update() override {
        glm::vec3 p = GetNode()->Position();
        p.z += speed * engine::Time::DeltaTime();
        GetNode()->SetPosition(p);
    }
};

inline void RegisterComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    if (!registry.Find("MeshRenderer")) registry.Register<MeshRendererStandIn>("MeshRenderer");
}

class TrackFixture : public ::testing::Test {
  protected:
    TrackFixture() {
        engine::Application::SetDataPath(data.Path().string());
        RegisterComponents();
        resources().SetProblemSink(
            [this](const engine::AssetProblem& p) { problems.push_back(p.ToString()); });
        Node* managerNode = Node::Create("GameManager");
        manager = managerNode->AddComponent<GameManager>();
        player = Node::Create("Player");
        player->SetTag("Player");
    }

    static engine::Resources& resources() { return engine::Resources::Instance(); }

    // The game's generator over the real assets.
    void CreateGameTrack() {
        resources().SetRoot(std::filesystem::path(RUNNER_SOURCE_DIR) / "assets");
        auto prefab = resources().LoadTemplate("Pattern/PatternController");
        ASSERT_TRUE(prefab) << "Pattern/PatternController does not load: "
                            << (problems.empty() ? "" : problems.front());
        Node* node = engine::Instantiate(prefab);
        track = node->GetComponent<PatternController>();
        ASSERT_TRUE(track);
    }

    // A generator over the fixture assets: two building slots a side, two item
    // slots in each of the left and middle lanes; every theme has one building set
    // (left: both slots, right: slot 0) and one item pattern (left: both slots,
    // middle: slot 0, with move speed 2 on the second left slot).
    void CreateFixtureTrack() {
        resources().SetRoot(std::filesystem::path(RUNNER_SOURCE_DIR) / "tests/run/track/fixtures");
        track = Node::Create("PatternController")->AddComponent<PatternController>();
        track->defaultPosBuilding_Left = {{-5, 0, 8}, {-5, 0, 24}};
        track->defaultPosBuilding_Right = {{5, 0, 8}, {5, 0, 24}};
        track->defaultPosItem_Left = {{-1.8f, 0, 4}, {-1.8f, 0, 20}};
        track->defaultPosItem_Middle = {{0, 0, 12}, {0, 0, 28}};
        track->defaultPosItem_Right = {};
        PatternController::SetBuilding set;
        set.stateBuilding_Left = {1, 1};
        set.stateBuilding_Right = {1, 0};
        PatternController::SetItem pattern;
        pattern.itemType_Left = {{{1, 0, 0}}, {{1, 2, 0}}};
        pattern.itemType_Middle = {{{1, 0, 0}}};
        for (int t = 0; t < kPatternCount; ++t) {
            track->patternBuilding.push_back({{set}});
            track->patternItem.push_back({{pattern}});
        }
        // The fixture themes have a single pattern: every floor gets it.
        Node::Create("TestPattern")->AddComponent<TestPattern>()->index = 0;
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(kFrame);
    }

    // Runs frames until the generator has reported 100; false if it never does.
    bool Load() {
        for (int i = 0; i < 600; ++i) {
            Frame();
            if (manager->LoadingPercent == 100.0f) return true;
        }
        return false;
    }

    // Loaded, reset and with its four floors laid out.
    void StartRun() {
        ASSERT_TRUE(Load());
        manager->isPlaying = true;
        track->OnReset();
        Frame(4);
    }

    void MovePlayerTo(float z) { player->SetPosition(glm::vec3(0.0f, 0.0f, z)); }

    std::vector<float> FloorZ(int theme) const {
        std::vector<float> z;
        for (const Floor* f : track->queneFloor[theme])
            z.push_back(f->floorObj->Position().z);
        return z;
    }

    // The z of the spawn check's line (the head plus the check's offset).
    float CheckLineZ() const { return track->colSpawnCheck->GetNode()->Position().z; }

    static size_t ItemsOn(const Floor& f) { return f.getItem.size(); }

    // Pooled buildings of a theme that are shown, and those of them that stand on
    // one of the theme's floors.
    std::pair<size_t, size_t> ShownBuildings(int theme) const {
        size_t shown = 0, onFloor = 0;
        for (auto& pool : track->building_Script[theme])
            for (auto& ref : pool) {
                if (!ref->GetNode()->ActiveSelf()) continue;
                ++shown;
                for (const Floor* f : track->queneFloor[theme])
                    if (ref->GetNode()->Parent() == f->floorObj.Get()) ++onFloor;
            }
        return {shown, onFloor};
    }

    engine::test::TempFolder data{"track"};
    engine::Engine engine;
    GameManager* manager = nullptr;
    Node* player = nullptr;
    PatternController* track = nullptr;
    std::vector<std::string> problems;
};

}  // namespace track_test
