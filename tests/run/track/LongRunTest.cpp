// Minutes of a headless run on the game's assets: a runner speeding up from 8 to
// 15 units a second through theme doors, with the track recycling under it. After
// loading nothing is created or destroyed, and the runner always has a floor.
#include "tests/run/track/TrackFixture.h"

using namespace track_test;

namespace {

class LongRunTest : public TrackFixture {};

TEST_F(LongRunTest, FourMinutesThroughThemeDoorsCreateAndDestroyNothing) {
    ASSERT_NO_FATAL_FAILURE(CreateGameTrack());
    ASSERT_TRUE(Load());
    auto* runner = player->AddComponent<ForwardRunner>();
    manager->isPlaying = true;
    track->OnReset();
    const uint64_t created = engine.NodesCreated();
    const uint64_t destroyed = engine.NodesDestroyed();

    constexpr int kFrames = 4 * 60 * 30;
    int switches = 0;
    float switchAt = 700.0f;  // irregular spacing, so that switches land in every step of the cycle
    for (int i = 0; i < kFrames; ++i) {
        runner->speed = 8.0f + 7.0f * static_cast<float>(i) / kFrames;
        Frame();
        const float z = player->Position().z;
        if (z > switchAt) {
            manager->SwitchTrackTheme(1 - track->curPatternID);
            ++switches;
            switchAt += 611.0f + 37.0f * static_cast<float>(switches % 5);
        }
        // The floor under the runner belongs to the theme in use and is shown.
        bool underfoot = false;
        for (const Floor* f : track->queneFloor[track->curPatternID]) {
            const float start = f->floorObj->Position().z;
            if (f->floorObj->ActiveSelf() && z >= start && z < start + 32.0f) underfoot = true;
        }
        ASSERT_TRUE(underfoot || z < 32.0f) << "frame " << i << " z " << z;
        if (i % 300 == 0) {
            for (int t = 0; t < kPatternCount; ++t) {
                ASSERT_EQ(track->queneFloor[t].size(), 4u) << "frame " << i;
                auto [shown, onFloor] = ShownBuildings(t);
                ASSERT_EQ(shown, onFloor) << "frame " << i << " theme " << t;
            }
        }
    }
    const float z = player->Position().z;
    EXPECT_GT(z, 2500.0f);
    EXPECT_GE(switches, 3);
    // Four floors ahead of the last line crossed: the head leads the runner by less than two floors.
    const float head = track->spawnObj_Obj->Position().z;
    EXPECT_GT(head + 8.0f, z);
    EXPECT_LT(head + 8.0f, z + 33.0f);
    EXPECT_EQ(engine.NodesCreated(), created);
    EXPECT_EQ(engine.NodesDestroyed(), destroyed);
}

}  // namespace
