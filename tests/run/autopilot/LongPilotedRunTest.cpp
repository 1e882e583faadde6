// Ten minutes of game time (18,000 frames) played by the autopilot on each
// theme: no node is created or destroyed after loading (everything is pooled), the run speeds up to the
// top speed and the summary says what happened.

#include "tests/run/autopilot/AutopilotFixture.h"

using namespace autopilot_test;

namespace {

void PlayTenMinutes(uint64_t seed, int park) {
    PilotedGame game(seed, park);
    ASSERT_TRUE(game.UntilRunning());
    game.Frames(30);
    const uint64_t created = game.engine.NodesCreated();
    const uint64_t destroyed = game.engine.NodesDestroyed();
    for (int i = 0; i < 18000 && game.gm()->life > 0.0f; ++i)
        game.engine.RunFrame(kFrame);
    EXPECT_EQ(game.engine.NodesCreated(), created) << "nodes were created during the run";
    EXPECT_EQ(game.engine.NodesDestroyed(), destroyed) << "nodes were destroyed during the run";
    EXPECT_EQ(game.pilot->deaths, 0) << game.pilot->SummaryJson(game.pilot->framesPlayed);
    EXPECT_GT(game.gm()->distance, 7000.0f);
    EXPECT_FLOAT_EQ(game.gm()->speed, 15.0f);
    EXPECT_GT(game.gm()->gold, 100);
    EXPECT_GE(game.pilot->framesPlayed, 18000);
}

}  // namespace

TEST(LongPilotedRunTest, TenMinutesOnCandyCreateNoNode) {
    PlayTenMinutes(4, 0);
}

TEST(LongPilotedRunTest, TenMinutesInTheDuskCityCreateNoNode) {
    PlayTenMinutes(4, 1);
}
