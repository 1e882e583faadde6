#pragma once
// Shared by the runner tests: a fresh engine with a floor, a game manager whose
// track records what it is told, a main camera (sounds play at it), and a runner
// built on a test node — character capsule, animator with the real controller
// from the assets, and the six children the runner looks for. Frames run at 30
// per second; input goes in through the input system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/ITrack.h"
#include "core/RegisterGameComponents.h"
#include "platform/anim/AnimationSettings.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/Application.h"
#include "platform/app/RegisterEngineComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "run/camera/CameraController.h"
#include "run/runner/DizzyEffect.h"
#include "run/runner/GoldRotation.h"
#include "run/runner/InvincibleEffect.h"
#include "run/runner/PlayerController.h"
#include "run/runner/RegisterPlayerBehaviours.h"
#include "tests/harness/TempFolder.h"

namespace runner_test {

using engine::Node;

// A track that writes down every call the runner makes of it.
struct RecordingTrack : ITrack {
    std::vector<std::string> calls;
    std::vector<float> clearZ;
    int GetCurItemIndex() override { return 0; }
    void OnReset() override { calls.push_back("OnReset"); }
    void SwitchGoldStatus(bool d) override { calls.push_back(d ? "Gold+" : "Gold-"); }
    void SwitchScoreStatus(bool d) override { calls.push_back(d ? "Score+" : "Score-"); }
    void ShowHighGold(bool s) override { calls.push_back(s ? "HighGold+" : "HighGold-"); }
    void ClearObstacle(float z, float range) override {
        calls.push_back("Clear" + std::to_string(static_cast<int>(range)));
        clearZ.push_back(z);
    }
    void StopItemCoroutine() override { calls.push_back("StopItems"); }
    void SwitchTrackTheme(int) override {}
    int Count(std::string_view call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};

inline std::filesystem::path AssetsDir() {
    return std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
}

// What the game sets up at start-up, without its scene files: the tests build their own scene.
inline void PrepareEngine(engine::Engine& engine) {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    RegisterGameLayers(engine.Layers());
    RegisterPlayerBehaviours();
    engine::Resources::Instance().SetRoot(AssetsDir());
    engine::AnimationSettings::Current().controllerLoader = [](std::string_view path) {
        auto file = engine::Resources::Instance().Locate(path, {".json"});
        return file ? engine::AnimatorController::LoadFromFile(file->string())
                    : std::shared_ptr<const engine::AnimatorController>();
    };
}

class RunnerTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 30.0;

    // The scene the runner stands in; the run's own unless a test says otherwise.
    virtual const char* SceneName() const { return "SceneParkour"; }

    void SetUp() override {
        engine::Application::SetDataPath(data.Path().string());
        PrepareEngine(engine);
        engine.Scenes().LoadSceneImmediate(SceneName());

        Node* floor = Node::Create("Floor");
        floor->SetPosition(glm::vec3(0.0f, -0.5f, 200.0f));
        floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(30.0f, 1.0f, 500.0f));

        Node* managerNode = Node::Create("GameManager");
        gm = managerNode->AddComponent<GameManager>();
        gm->patternCtrl = &track;
        Node* camera = Node::Create("MainCamera");
        camera->SetTag("MainCamera");
        CameraController::Instance().SetMainCamera(camera);

        player = BuildRunnerNode("Player");
        capsule = player->GetComponent<engine::CharacterController>();
        animator = player->GetComponent<engine::Animator>();
        runner = player->GetComponent<PlayerController>();
        gm->playerCtrl = runner;
        CameraController::Instance().target = player;
        Frames(1);  // every component has started (the manager clears isPlaying when it starts)
    }

    // A character model as the runner expects it: capsule, animator, runner, and the six children.
    static Node* BuildRunnerNode(const std::string& name) {
        Node* node = Node::Create(name);
        node->SetTag("Player");
        auto* magnetCollision = Node::Create("MagnetCollision", node);
        auto* sphere = magnetCollision->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(6.0f);
        sphere->SetIsTrigger(true);
        Node* hand = Node::Create("Hand", Node::Create("Arm", node));
        Node::Create("Magnet", hand);
        Node::Create("DoubleEffect", node);
        Node::Create("GoldRotation", node)->AddComponent<GoldRotation>();
        Node::Create("DizzyEffect", node)->AddComponent<DizzyEffect>();
        Node::Create("InvincibleEffect", node)->AddComponent<InvincibleEffect>();

        auto* cc = node->AddComponent<engine::CharacterController>();
        cc->SetRadius(0.3f);
        cc->SetHeight(1.6f);
        cc->SetCenter(glm::vec3(0.0f, 0.88f, 0.0f));
        auto* anim = node->AddComponent<engine::Animator>();
        std::string error;
        auto controller = engine::AnimatorController::LoadFromFile(
            (AssetsDir() / "Animation/Player/PlayerController.json").string(), &error);
        EXPECT_TRUE(controller) << error;
        anim->SetController(controller);
        node->AddComponent<PlayerController>();
        return node;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(kFrame);
    }
    // Frames until `done` holds, at most `limit`; false if it never did.
    template <class F>
    bool FramesUntil(F done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.RunFrame(kFrame);
        }
        return done();
    }
    int64_t Next() const { return engine::Time::FrameCount() + 1; }

    // Starts a run at speed 8 and lets the runner settle on the floor.
    void StartRun() {
        gm->speed = 8.0f;
        gm->OnReset();
        Frames(2);
        track.calls.clear();  // what the reset itself asked of the track
        track.clearZ.clear();
    }
    // A run already past the start line, where input is read.
    void StartRunPastStart() {
        StartRun();
        player->SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
        Frames(2);
    }

    engine::InputSystem& Input() { return engine::InputSystem::Instance(); }
    void Swipe(glm::vec2 delta, int frames = 3) {
        Input().QueueSwipe(Next(), glm::vec2(400.0f, 300.0f), glm::vec2(400.0f, 300.0f) + delta, frames);
    }
    void Key(engine::KeyCode key) { Input().QueueKeyPress(Next(), key); }

    // Sound effects heard so far, by clip name.
    int Heard(std::string_view clip) {
        auto* audio = dynamic_cast<engine::NullAudio*>(&engine::AudioSystem::Current().Backend());
        if (!audio) return -1;
        int n = 0;
        for (const auto& p : audio->Played())
            n += p.clip == clip;
        return n;
    }

    // The state the animator has entered (the one being faded in during a cross-fade).
    bool InState(std::string_view name) const {
        auto info = animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0)
                                                : animator->GetCurrentAnimatorStateInfo(0);
        return info.IsName(name);
    }
    int Param(std::string_view name) const { return animator->GetInteger(name); }

    engine::test::TempFolder data{"player"};
    engine::Engine engine;
    RecordingTrack track;
    GameManager* gm = nullptr;
    Node* player = nullptr;
    engine::CharacterController* capsule = nullptr;
    engine::Animator* animator = nullptr;
    PlayerController* runner = nullptr;
};

}  // namespace runner_test
