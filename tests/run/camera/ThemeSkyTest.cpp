// Each theme has its own sky: the run scene's camera shows the sky of the
// track's theme (the park's at the start, the new one after a switch), and the
// fog takes the horizon colour so the far track melts into it.
#include <gtest/gtest.h>

#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "run/camera/ThemeSky.h"
#include "run/track/PatternController.h"
#include "tests/harness/BootedGame.h"

using namespace engine;

namespace {

TEST(ThemeSkyTest, TheCameraShowsTheSkyOfTheTracksTheme) {
    test::BootedGame game;
    GameBoot::SetParkOverride(1);  // the dusk city
    game.Start();
    ASSERT_TRUE(game.UntilRunning());
    game.RunFrames(2);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const ThemeSky* sky = camera->GetNode()->GetComponent<ThemeSky>();
    ASSERT_NE(sky, nullptr) << "the run camera has no theme sky";
    ASSERT_EQ(sky->horizonColors.size(), 2u);
    ASSERT_EQ(sky->topColors.size(), 2u);
    EXPECT_NE(sky->topColors[0], sky->topColors[1]);  // two themes, two skies

    const Scene* scene = game.GetEngine().Scenes().ActiveScene();
    auto expectSky = [&](int theme) {
        EXPECT_EQ(sky->ShownTheme(), theme);
        EXPECT_TRUE(camera->SkyGradient());
        EXPECT_EQ(camera->BackgroundColor(), sky->horizonColors[theme]);
        EXPECT_EQ(camera->SkyTopColor(), sky->topColors[theme]);
        EXPECT_EQ(scene->Settings().fogColor, sky->horizonColors[theme]);
    };
    EXPECT_EQ(PatternController::Instance()->curPatternID, 1);
    expectSky(1);

    GameManager::Instance()->SwitchTrackTheme(0);
    game.RunFrames(1);
    expectSky(0);
}

}  // namespace
