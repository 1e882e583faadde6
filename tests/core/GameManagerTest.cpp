// The game manager's creation rule and its scene changes: the first manager stays
// in charge when the login scene loads again, and a scene change completes only
// when the scene's controller has raised the loading percentage to exactly 100.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "ui/GuiController.h"

using namespace engine;

namespace {

class GameManagerTest : public ::testing::Test {
  protected:
    void Frame() { engine.RunFrame(1.0 / 30); }
    Engine engine;
};

TEST_F(GameManagerTest, ASecondManagerRemovesItself) {
    engine.Scenes().SetSceneBuilder([](Scene& s) {
        if (s.Name() != "SceneLogin") return false;
        Node::Create("GameManager")->AddComponent<GameManager>();
        return true;
    });
    engine.Scenes().LoadSceneImmediate("SceneLogin");
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    Frame();  // Start: kept alive across loads
    engine.Scenes().LoadScene("SceneLogin");
    Frame();  // the login scene again, with a second manager that removes itself
    Frame();
    EXPECT_EQ(GameManager::Instance(), first);
    std::vector<Node*> managers;
    for (Scene* s : {engine.Scenes().ActiveScene(), &engine.Scenes().PersistentScene()})
        for (size_t i = 0; i < s->RootCount(); ++i)
            if (s->Root(i)->GetComponent<GameManager>()) managers.push_back(s->Root(i));
    EXPECT_EQ(managers.size(), 1u);
}

// Stands in for a scene's controller: raises the loading percentage to a value.
struct Loader : Component {
    float target = 100.0f;
    void Start() override { GameManager::Instance()->LoadingPercent = target; }
};

TEST_F(GameManagerTest, SceneChangeCompletesOnlyAtExactly100) {
    // The loading frame completes the change: the game's real frame layouts.
    SetupGame(engine);
    float loaderTarget = 99.9f;
    engine.Scenes().SetSceneBuilder([&](Scene& s) {
        if (s.Name() == "SceneLogin") {
            Node::Create("GameManager")->AddComponent<GameManager>();
            return true;
        }
        if (s.Name() == "SceneRace") {
            Node::Create("Loader")->AddComponent<Loader>()->target = loaderTarget;
            return true;
        }
        return false;
    });
    engine.Scenes().LoadSceneImmediate("SceneLogin");
    Frame();
    GameManager* gm = GameManager::Instance();
    int completions = 0;
    gm->GoToRace();
    gm->onLoadingCompleted = [&] { ++completions; };  // replaced as each scene change does
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "SceneRace");
    EXPECT_FLOAT_EQ(gm->LoadingPercent, 99.9f);
    EXPECT_EQ(completions, 0);
    gm->LoadingPercent = 100.0f;
    Frame();
    Frame();
    EXPECT_EQ(completions, 1);  // once, the first time it is exactly 100
    EXPECT_EQ(GuiController::Instance().CurFrameID(), GuiFrameID::LoadingFrameWrapper);
}

// A double tap on a start button during the asynchronous load: the second
// change is ignored, the scene loads once and its completion step runs once.
TEST_F(GameManagerTest, ASceneChangeWhileOneRunsIsIgnored) {
    SetupGame(engine);
    int raceScenesBuilt = 0;
    engine.Scenes().SetSceneBuilder([&](Scene& s) {
        if (s.Name() == "SceneLogin") {
            Node::Create("GameManager")->AddComponent<GameManager>();
            return true;
        }
        if (s.Name() == "SceneRace") {
            ++raceScenesBuilt;
            Node::Create("Loader")->AddComponent<Loader>();
            return true;
        }
        return false;
    });
    engine.Scenes().LoadSceneImmediate("SceneLogin");
    Frame();
    GameManager* gm = GameManager::Instance();
    gm->GoToRace();
    EXPECT_TRUE(gm->IsChangingScene());
    Frame();
    gm->GoToRace();  // the second tap, while the first change runs
    gm->GoToParkour();
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(raceScenesBuilt, 1);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "SceneRace");
    EXPECT_FALSE(gm->IsChangingScene());  // the race's completion step ran
    // The race's completion clears every frame, the loading frame included.
    EXPECT_EQ(GuiController::Instance().CurFrameID(), GuiFrameID::Null);
    // Once complete, the next change is taken.
    gm->GoToRace();
    EXPECT_TRUE(gm->IsChangingScene());
}

// Esc is the phone's back key: each press reaches whoever listens, once.
TEST_F(GameManagerTest, EscapeIsTheBackKey) {
    auto* gm = Node::Create("GameManager")->AddComponent<GameManager>();
    Frame();
    int backs = 0;
    gm->onBackPressed += [&] { ++backs; };
    const int64_t next = engine.GetTime().frameCount + 1;
    InputSystem::Instance().QueueKeyPress(next, KeyCode::Escape, 3);
    InputSystem::Instance().QueueKeyPress(next + 5, KeyCode::Escape);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(backs, 2);  // held for three frames: still one press
}

TEST_F(GameManagerTest, ResetStartsARunWithTheStarterLife) {
    auto* gm = Node::Create("GameManager")->AddComponent<GameManager>();
    gm->gold = 12;
    gm->distance = 40;
    gm->PropGoldCoefficient = 50;
    gm->starterLife = 1;
    gm->OnReset();
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_EQ(gm->gold, 0);
    EXPECT_EQ(gm->distance, 0);
    EXPECT_EQ(gm->PropGoldCoefficient, 0);
    EXPECT_EQ(gm->life, 1);
}

}  // namespace
