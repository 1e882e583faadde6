// Loading the run scene's track: the percentages the loading frame waits for,
// spread over frames, and the pools sized from the building sets and named.
#include <algorithm>
#include <map>

#include "tests/run/track/TrackFixture.h"

using namespace track_test;

namespace {

class LoadingTest : public TrackFixture {};

TEST_F(LoadingTest, ReportsSeventyThenHundredOverFramesAndHandsTheTrackToTheManager) {
    ASSERT_NO_FATAL_FAILURE(CreateGameTrack());
    std::vector<float> seen;
    uint64_t nodesAtSeventy = 0;
    int framesAtSeventy = 0;
    for (int i = 0; i < 600 && manager->LoadingPercent != 100.0f; ++i) {
        Frame();
        if (seen.empty() || seen.back() != manager->LoadingPercent) {
            seen.push_back(manager->LoadingPercent);
            if (manager->LoadingPercent == 70.0f) nodesAtSeventy = engine.NodesCreated();
        }
        if (manager->LoadingPercent == 70.0f) ++framesAtSeventy;
    }
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 70.0f, 100.0f}));
    // 70 holds for the one-second wait and the pool-building frames after it.
    EXPECT_GE(framesAtSeventy, 30 + 2 * kPatternCount);
    // Nothing is pooled before 70; afterwards floors, platforms and pools exist.
    EXPECT_GT(engine.NodesCreated(), nodesAtSeventy + 100);
    EXPECT_TRUE(track->IsLoaded());
    EXPECT_EQ(PatternController::Instance(), track);
    EXPECT_EQ(manager->patternCtrl, track);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(LoadingTest, PoolsHoldTheLargestUsePerSetTimesFourNamedByThemeTypeAndIndex) {
    ASSERT_NO_FATAL_FAILURE(CreateGameTrack());
    ASSERT_TRUE(Load());
    for (int t = 0; t < kPatternCount; ++t) {
        const std::string theme = PatternName(static_cast<PatternID>(t));
        ASSERT_GE(track->building_Script[t].size(), 8u) << theme;
        // The largest number of buildings of each type one set places, both sides together.
        std::map<int, int> most;
        for (const auto& set : track->patternBuilding[t].buildings) {
            std::map<int, int> count;
            for (int type : set.stateBuilding_Left)
                ++count[type];
            for (int type : set.stateBuilding_Right)
                ++count[type];
            for (auto [type, n] : count)
                most[type] = std::max(most[type], n);
        }
        for (size_t type = 0; type < track->building_Script[t].size(); ++type) {
            const auto& pool = track->building_Script[t][type];
            EXPECT_EQ(static_cast<int>(pool.size()), most[static_cast<int>(type) + 1] * 4)
                << theme << " type " << type + 1;
            for (size_t i = 0; i < pool.size(); ++i) {
                const Node* n = pool[i]->GetNode();
                EXPECT_EQ(n->Name(),
                          theme + "_Building[" + std::to_string(type + 1) + "][" + std::to_string(i) + "]");
                EXPECT_FALSE(n->ActiveSelf());
                EXPECT_FALSE(pool[i]->buildingActive);
                EXPECT_EQ(n->Position(), track->posStart);
            }
        }
        // Item pools: the most a pattern uses of each type (a high coin is a coin), times four.
        std::map<int, int> mostItems;
        for (const auto& pattern : track->patternItem[t].items) {
            std::map<int, int> count;
            for (const auto* lane :
                 {&pattern.itemType_Left, &pattern.itemType_Middle, &pattern.itemType_Right})
                for (const auto& slot : *lane) {
                    if (slot.content[2] != 0) ++count[1];
                    if (slot.content[0] != 0) ++count[slot.content[0]];
                }
            for (auto [type, n] : count)
                mostItems[type] = std::max(mostItems[type], n);
        }
        ASSERT_FALSE(track->item_Script[t].empty());
        for (size_t type = 0; type < track->item_Script[t].size(); ++type) {
            const auto& pool = track->item_Script[t][type];
            EXPECT_EQ(static_cast<int>(pool.size()), mostItems[static_cast<int>(type) + 1] * 4)
                << theme << " item type " << type + 1;
            for (size_t i = 0; i < pool.size(); ++i) {
                EXPECT_EQ(pool[i]->GetNode()->Name(),
                          theme + "_Item[" + std::to_string(type + 1) + "][" + std::to_string(i) + "]");
                EXPECT_FALSE(pool[i]->itemActive);
            }
        }
        ASSERT_EQ(track->queneFloor[t].size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const Node* floor = track->queneFloor[t][i]->floorObj.Get();
            EXPECT_EQ(floor->Name(), theme + "_Floor[" + std::to_string(i + 1) + "]");
            EXPECT_FALSE(floor->ActiveSelf());
            EXPECT_EQ(track->queneFloor[t][i]->floorBuildingSlotClass->floor_Slot_Left.size(),
                      track->defaultPosBuilding_Left.size());
        }
        EXPECT_TRUE(track->startPlatform_Obj[t]);
    }
    // Figures of the authored tables: the candy-cane set lines all eight pavement
    // slots (32 posts); the street-lamp sets put four lamps on a floor (16).
    EXPECT_EQ(track->building_Script[kCandy][7].size(), 32u);
    EXPECT_EQ(track->building_Script[kTheme2][6].size(), 16u);
    EXPECT_EQ(track->building_Script[kCandy][2][3]->GetNode()->Name(), "Candy_Building[3][3]");
    ASSERT_TRUE(track->colSpawnCheck);
    EXPECT_EQ(track->colSpawnCheck->headParent.Get(), track->spawnObj_Obj.Get());
    EXPECT_TRUE(track->building_Pref.empty());  // the template lists are dropped
}

TEST_F(LoadingTest, MissingTemplateFoldersLeaveEmptyPoolsAndTheTrackStillLoads) {
    CreateFixtureTrack();
    resources().SetRoot(std::filesystem::path(RUNNER_SOURCE_DIR) / "tests/run/track/no-such-assets");
    ASSERT_TRUE(Load());
    for (int t = 0; t < kPatternCount; ++t) {
        EXPECT_TRUE(track->building_Script[t].empty());
        EXPECT_TRUE(track->queneFloor[t].empty());
    }
    EXPECT_FALSE(track->colSpawnCheck);
    manager->isPlaying = true;
    track->OnReset();
    track->SwitchTrackTheme(kTheme2);
    Frame(10);
}

}  // namespace
