// References the manager keeps across scene changes: after the run scene is left
// for another, nothing it held from the run scene may be reached. Every forwarder
// of the manager is called once the run scene is gone; under the sanitizers a
// stale pointer is a reported use of freed memory, without them a crash or a
// wrong call.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "race/TrackController.h"
#include "run/runner/PlayerController.h"
#include "run/track/PatternController.h"
#include "tests/harness/BootedGame.h"

using namespace engine;

namespace {

// Calls everything the manager forwards to the run's track, runner and camera.
void CallEveryForwarder(GameManager& gm) {
    gm.OnReset();
    (void)gm.CurItemIndex();
    gm.SwitchGoldStatus(true);
    gm.SwitchGoldStatus(false);
    gm.SwitchScoreStatus(true);
    gm.SwitchScoreStatus(false);
    gm.ShowHighGold(true);
    gm.ShowHighGold(false);
    gm.ClearObstacle(10.0f, 30.0f);
    gm.StopItemCoroutine();
    gm.SwitchTrackTheme(1);
    gm.ActiveShakeCamera();
    gm.AdjustCamera();
    gm.PlaySound(AudioID::Gold);
    gm.RaisePlayerDead();
}

class SceneChangeReferenceTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneChangeReferenceTest, LeavingTheRunSceneLeavesNoReferenceIntoIt) {
    test::BootedGame game;
    game.Start();
    ASSERT_TRUE(game.UntilRunning());
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->playerCtrl);
    ASSERT_NE(gm->patternCtrl, nullptr);
    const engine::Ref<PlayerController> runRunner = gm->playerCtrl;
    CallEveryForwarder(*gm);  // while the run scene is there, as a run would
    game.RunFrames(5);

    const std::string next = GetParam();
    if (next == "ScenePlayground") gm->GoToPlayground(false);
    if (next == "SceneRace") gm->GoToRace();
    game.RunFrames(30);
    ASSERT_EQ(game.GetEngine().Scenes().ActiveSceneName(), next);
    ASSERT_EQ(GameManager::Instance(), gm);  // the manager lives on

    // The park puts its own role in once its loading completes (the run's runner
    // is gone with its scene); the race scene has none.
    EXPECT_FALSE(runRunner) << "the runner of the run scene outlived it";
    if (next == "ScenePlayground") {
        for (int i = 0; i < 150 && !gm->playerCtrl; ++i)
            game.RunFrames(1);
        EXPECT_TRUE(gm->playerCtrl) << "the park's role is the current player";
    } else {
        EXPECT_FALSE(gm->playerCtrl) << "the runner of the run scene is still referenced";
    }
    // The race scene's track builder is the race's track; the park has none.
    ITrack* sceneTrack = next == "SceneRace" ? static_cast<ITrack*>(TrackController::Instance()) : nullptr;
    if (next == "SceneRace") {
        EXPECT_NE(sceneTrack, nullptr);
    }
    EXPECT_EQ(gm->patternCtrl, sceneTrack) << "the track of the run scene is still referenced";
    EXPECT_EQ(PatternController::Instance(), nullptr);
    CallEveryForwarder(*gm);
    game.RunFrames(30);  // the delayed sound and the camera's late step run too

    // The scene's loading completes as its controller would complete it (these
    // scenes have none yet); then back into a run: the new scene's runner and
    // track are taken up afresh.
    gm->LoadingPercent = 100.0f;
    game.RunFrames(5);
    gm->GoToParkour();
    // The park's role is a player too: wait for the run scene before asking.
    for (int i = 0; i < 60 && game.GetEngine().Scenes().ActiveSceneName() != "SceneParkour"; ++i)
        game.RunFrames(1);
    ASSERT_TRUE(game.UntilRunning());
    EXPECT_TRUE(gm->playerCtrl);
    EXPECT_NE(gm->patternCtrl, nullptr);
}

INSTANTIATE_TEST_SUITE_P(EverySceneAfterARun, SceneChangeReferenceTest,
                         ::testing::Values("ScenePlayground", "SceneRace"));

}  // namespace
