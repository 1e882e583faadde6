// Theme switches and restarts: the new theme's floors take the old ones' places,
// the two floors nearest the runner stay free of items, a switch to the theme in
// use refills the same floors, a switch in the middle of a recycling keeps both
// queues whole, and a restart after a theme door puts the door's theme away.
#include "platform/data/PlayerPrefs.h"
#include "tests/run/track/TrackFixture.h"

using namespace track_test;

namespace {

class FixtureThemeTest : public TrackFixture {
  protected:
    void SetUp() override {
        CreateFixtureTrack();
        StartRun();
    }

    // Every pooled item of a theme that is in use stands on one of its floors, shown.
    void ExpectItemsOnlyOnFloors(int theme) {
        size_t inUse = 0, listed = 0;
        for (auto& pool : track->item_Script[theme])
            for (auto& ref : pool)
                inUse += ref->itemActive;
        for (const Floor* f : track->queneFloor[theme]) {
            listed += f->getItem.size();
            for (auto& ref : f->getItem) {
                EXPECT_EQ(ref->GetNode()->Parent(), f->floorObj.Get());
                EXPECT_TRUE(ref->itemActive);
            }
        }
        EXPECT_EQ(inUse, listed);
    }
};

TEST_F(FixtureThemeTest, FloorsCarryTheirPatternAndPoolsFitFourFloors) {
    // The pattern places three items (two left, one middle): 3 x 4 in the pool.
    ASSERT_EQ(track->item_Script[kCandy].size(), 1u);
    EXPECT_EQ(track->item_Script[kCandy][0].size(), 12u);
    EXPECT_EQ(track->item_Script[kCandy][0][5]->GetNode()->Name(), "Candy_Item[1][5]");
    for (const Floor* f : track->queneFloor[kCandy]) {
        ASSERT_EQ(ItemsOn(*f), 3u);
        EXPECT_EQ(f->getItem[0]->GetNode()->LocalPosition(), track->defaultPosItem_Left[0]);
        EXPECT_EQ(f->getItem[1]->moveSpeed, 2.0f);
        EXPECT_EQ(f->getItem[2]->GetNode()->LocalPosition(), track->defaultPosItem_Middle[0]);
        EXPECT_EQ(f->floorItemSlotClass->floor_Slot_Middle, (std::vector<bool>{true, false}));
    }
    ExpectItemsOnlyOnFloors(kCandy);
}

TEST_F(FixtureThemeTest, SwitchMovesTheNewThemeIntoPlaceAndKeepsTheNearFloorsFreeOfItems) {
    MovePlayerTo(CheckLineZ());
    Frame(3);  // one recycling: the candy floors now stand at 64 ... 160
    const std::vector<float> before = FloorZ(kCandy);
    const std::vector<Floor*> candy = track->queneFloor[kCandy];

    track->SwitchTrackTheme(kTheme2);
    EXPECT_EQ(track->curPatternID, kTheme2);
    EXPECT_EQ(FloorZ(kTheme2), before);
    for (int j = 0; j < 4; ++j) {
        const Floor& to = *track->queneFloor[kTheme2][j];
        EXPECT_TRUE(to.floorObj->ActiveSelf());
        EXPECT_EQ(to.getBuilding.size(), 3u) << j;
        EXPECT_EQ(ItemsOn(to), j > 1 ? 3u : 0u) << j;
        EXPECT_FALSE(candy[j]->floorObj->ActiveSelf());
        EXPECT_TRUE(candy[j]->getBuilding.empty());
        EXPECT_TRUE(candy[j]->getItem.empty());
    }
    // The old theme's pooled objects are all back at the parking place.
    for (auto& ref : track->item_Script[kCandy][0]) {
        EXPECT_FALSE(ref->itemActive);
        EXPECT_EQ(ref->GetNode()->Position(), track->posStart);
    }
    ExpectItemsOnlyOnFloors(kTheme2);

    // Recycling goes on with the new theme's queue, from where the old one stood.
    MovePlayerTo(CheckLineZ());
    Frame(3);
    EXPECT_EQ(FloorZ(kTheme2), (std::vector<float>{96, 128, 160, 192}));
    EXPECT_EQ(ItemsOn(*track->queneFloor[kTheme2][3]), 3u);
}

TEST_F(FixtureThemeTest, SwitchToTheThemeInUseRefillsTheSameFloors) {
    const std::vector<Floor*> queue = track->queneFloor[kCandy];
    track->SwitchTrackTheme(kCandy);
    EXPECT_EQ(track->queneFloor[kCandy], queue);
    EXPECT_EQ(FloorZ(kCandy), (std::vector<float>{32, 64, 96, 128}));
    for (int j = 0; j < 4; ++j) {
        EXPECT_TRUE(queue[j]->floorObj->ActiveSelf());
        EXPECT_EQ(queue[j]->getBuilding.size(), 3u);
        EXPECT_EQ(ItemsOn(*queue[j]), j > 1 ? 3u : 0u);
    }
    auto [shown, onFloor] = ShownBuildings(kCandy);
    EXPECT_EQ(shown, 12u);
    EXPECT_EQ(onFloor, 12u);
    ExpectItemsOnlyOnFloors(kCandy);
}

TEST_F(FixtureThemeTest, ClearingAheadHidesItemsBelowTheLimitAndKeepsThemListed) {
    track->ClearObstacle(60.0f, 25.0f);  // everything below z 85
    for (const Floor* f : track->queneFloor[kCandy])
        for (auto& ref : f->getItem)
            EXPECT_EQ(ref->GetNode()->ActiveSelf(), ref->GetNode()->Position().z >= 85.0f);
    EXPECT_EQ(ItemsOn(*track->queneFloor[kCandy][0]), 3u);
}

class GameThemeTest : public TrackFixture {
  protected:
    void SetUp() override {
        CreateGameTrack();
        StartRun();
    }
};

TEST_F(GameThemeTest, SwitchInTheMiddleOfARecyclingKeepsEachQueueWholeAndItsOwn) {
    MovePlayerTo(CheckLineZ());
    Frame(2);  // the front floor is out of the queue
    ASSERT_EQ(track->queneFloor[kCandy].size(), 3u);

    track->SwitchTrackTheme(kTheme2);
    ASSERT_EQ(track->queneFloor[kCandy].size(), 4u);
    ASSERT_EQ(track->queneFloor[kTheme2].size(), 4u);
    EXPECT_EQ(FloorZ(kTheme2), (std::vector<float>{64, 96, 128, 160}));
    for (const Floor* f : track->queneFloor[kTheme2]) {
        EXPECT_EQ(f->floorObj->Name().rfind("Theme2_Floor[", 0), 0u) << f->floorObj->Name();
        EXPECT_TRUE(f->floorObj->ActiveSelf());
    }
    for (const Floor* f : track->queneFloor[kCandy]) {
        EXPECT_FALSE(f->floorObj->ActiveSelf());
        EXPECT_TRUE(f->getBuilding.empty());
    }
    EXPECT_EQ(ShownBuildings(kCandy).first, 0u);

    Frame(5);  // the interrupted recycling does not come back
    EXPECT_EQ(FloorZ(kTheme2), (std::vector<float>{64, 96, 128, 160}));
    MovePlayerTo(CheckLineZ());
    Frame(3);
    EXPECT_EQ(FloorZ(kTheme2), (std::vector<float>{96, 128, 160, 192}));
}

TEST_F(GameThemeTest, RestartAfterAThemeDoorPutsTheDoorsThemeAwayAndRunsOnTheParksTheme) {
    MovePlayerTo(CheckLineZ());
    Frame(3);
    track->SwitchTrackTheme(kTheme2);
    Frame(2);

    engine::PlayerPrefs::SetInt("CurPark", 0);
    MovePlayerTo(0.0f);
    track->OnReset();
    Frame(4);
    EXPECT_EQ(track->curPatternID, kCandy);
    EXPECT_EQ(FloorZ(kCandy), (std::vector<float>{32, 64, 96, 128}));
    for (const Floor* f : track->queneFloor[kTheme2]) {
        EXPECT_FALSE(f->floorObj->ActiveSelf());
        EXPECT_TRUE(f->getBuilding.empty());
    }
    EXPECT_EQ(ShownBuildings(kTheme2).first, 0u);
    EXPECT_EQ(track->startPlatform_Obj[kCandy]->Position(), glm::vec3(0.0f));
    EXPECT_EQ(track->startPlatform_Obj[kTheme2]->Position(), track->posStart);
}

TEST_F(GameThemeTest, ParkWithoutAThemeOfItsOwnRunsOnCandyAndTheSecondParkOnTheme2) {
    const std::pair<int, int> cases[] = {{1, kTheme2}, {2, kCandy}, {1, kTheme2}};
    for (auto [park, theme] : cases) {
        engine::PlayerPrefs::SetInt("CurPark", park);
        track->OnReset();
        Frame(4);
        EXPECT_EQ(track->curPatternID, theme) << "park " << park;
        EXPECT_EQ(FloorZ(theme), (std::vector<float>{32, 64, 96, 128}));
        EXPECT_EQ(track->startPlatform_Obj[theme]->Position(), glm::vec3(0.0f));
        EXPECT_EQ(track->startPlatform_Obj[1 - theme]->Position(), track->posStart);
        EXPECT_EQ(ShownBuildings(1 - theme).first, 0u);
    }
}

}  // namespace
