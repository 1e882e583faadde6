// The track's cycle on the game's assets: the starter placement, the spawn check,
// recycling the floor behind the runner, building sets, and a reset that lands in
// the middle of a recycling.
#include "tests/run/track/TrackFixture.h"

using namespace track_test;

namespace {

class TrackCycleTest : public TrackFixture {
  protected:
    void SetUp() override { CreateGameTrack(); }
};

TEST_F(TrackCycleTest, StarterLaysOneFloorPerFrameAt32To128WithTheHeadAt64) {
    ASSERT_TRUE(Load());
    manager->isPlaying = true;
    track->OnReset();
    auto shownFloors = [&] {
        int n = 0;
        for (const Floor* f : track->queneFloor[kCandy])
            n += f->floorObj->ActiveSelf();
        return n;
    };
    EXPECT_EQ(shownFloors(), 1);  // the first floor at once
    Frame();
    EXPECT_EQ(shownFloors(), 2);
    Frame(2);
    EXPECT_EQ(shownFloors(), 4);
    EXPECT_EQ(FloorZ(kCandy), (std::vector<float>{32, 64, 96, 128}));
    EXPECT_EQ(track->spawnObj_Obj->Position(), glm::vec3(0, 0, 64));
    EXPECT_FLOAT_EQ(track->colSpawnCheck->nextPos, 64.0f);
    EXPECT_EQ(track->posFloorLast, glm::vec3(0, 0, 160));
    EXPECT_EQ(track->startPlatform_Obj[kCandy]->Position(), glm::vec3(0.0f));
    // Every floor carries one building set, and every shown building stands on a floor.
    for (const Floor* f : track->queneFloor[kCandy])
        EXPECT_FALSE(f->getBuilding.empty());
    auto [shown, onFloor] = ShownBuildings(kCandy);
    EXPECT_EQ(shown, onFloor);
}

TEST_F(TrackCycleTest, FirstRecyclingWaitsForTheCheckLineBehindTheHead) {
    StartRun();
    const float line = CheckLineZ();
    EXPECT_FLOAT_EQ(line, 64.0f + 8.0f);  // the head plus the check's offset in its template
    MovePlayerTo(line - 0.1f);
    Frame(5);
    EXPECT_EQ(FloorZ(kCandy), (std::vector<float>{32, 64, 96, 128}));

    MovePlayerTo(line);
    Frame(3);
    EXPECT_EQ(FloorZ(kCandy), (std::vector<float>{64, 96, 128, 160}));
    EXPECT_EQ(track->spawnObj_Obj->Position().z, 96.0f);
    EXPECT_EQ(track->posFloorLast.z, 192.0f);
    EXPECT_FALSE(track->colSpawnCheck->isCollision);

    // Each further line crossed recycles the oldest floor once more.
    for (int n = 1; n <= 3; ++n) {
        MovePlayerTo(CheckLineZ() + 0.5f);
        Frame(3);
    }
    EXPECT_EQ(FloorZ(kCandy), (std::vector<float>{160, 192, 224, 256}));
    EXPECT_EQ(track->spawnObj_Obj->Position().z, 192.0f);
    auto [shown, onFloor] = ShownBuildings(kCandy);
    EXPECT_EQ(shown, onFloor);
}

TEST_F(TrackCycleTest, CheckLineFiresOnlyPastFifteenAndWhilePlaying) {
    StartRun();
    struct Case {
        float line, runner;
        bool playing, fires;
    };
    const Case cases[] = {
        {0.0f, 10.0f, true, false},    // past the line but before z 15
        {0.0f, 15.0f, true, false},    // 15 itself is not above 15
        {0.0f, 15.5f, true, true},     //
        {40.0f, 39.9f, true, false},   // short of the line
        {40.0f, 40.0f, true, true},    // on the line
        {40.0f, 80.0f, false, false},  // not playing
    };
    for (const Case& c : cases) {
        track->colSpawnCheck->isCollision = false;
        // Read the check alone: the generator's cycle would take the flag.
        track->StopAllCoroutines();
        track->spawnObj_Obj->SetPosition(glm::vec3(0, 0, c.line - 8.0f));
        manager->isPlaying = c.playing;
        MovePlayerTo(c.runner);
        Frame();
        EXPECT_EQ(track->colSpawnCheck->isCollision, c.fires) << "line " << c.line << " runner " << c.runner;
    }
}

TEST_F(TrackCycleTest, BuildingSetsPlaceTheirTypesAtTheSlotsAndLeaveZerosEmpty) {
    // One set: left slots 0 and 2, right slot 7, and a trailing entry with no slot.
    PatternController::SetBuilding set;
    set.stateBuilding_Left = {1, 0, 7, 0, 0, 0, 0, 0};
    set.stateBuilding_Right = {0, 0, 0, 0, 0, 0, 0, 3, 2};
    track->patternBuilding[kCandy].buildings = {set};
    StartRun();
    EXPECT_EQ(track->building_Script[kCandy][0].size(), 4u);
    EXPECT_EQ(track->building_Script[kCandy][1].size(), 0u);  // type 2 is only named past the slots
    for (const Floor* f : track->queneFloor[kCandy]) {
        ASSERT_EQ(f->getBuilding.size(), 3u);
        const Node* floorObj = f->floorObj.Get();
        std::vector<std::pair<glm::vec3, std::string>> placed;
        for (auto& b : f->getBuilding) {
            const Node* n = b->GetNode();
            EXPECT_EQ(n->Parent(), floorObj);
            EXPECT_TRUE(n->ActiveSelf());
            EXPECT_TRUE(b->buildingActive);
            placed.emplace_back(n->LocalPosition(), n->Name().substr(0, 18));
        }
        EXPECT_EQ(placed[0].first, track->defaultPosBuilding_Left[0]);
        EXPECT_EQ(placed[0].second, "Candy_Building[1][");
        EXPECT_EQ(placed[1].first, track->defaultPosBuilding_Left[2]);
        EXPECT_EQ(placed[1].second, "Candy_Building[7][");
        EXPECT_EQ(placed[2].first, track->defaultPosBuilding_Right[7]);
        EXPECT_EQ(placed[2].second, "Candy_Building[3][");
        // Left buildings face the track turned half around, right ones unturned.
        const glm::vec3 leftFront = f->getBuilding[0]->GetNode()->Forward();
        const glm::vec3 rightFront = f->getBuilding[2]->GetNode()->Forward();
        EXPECT_NEAR(leftFront.z, -1.0f, 1e-5f);
        EXPECT_NEAR(rightFront.z, 1.0f, 1e-5f);
        const auto& flags = f->floorBuildingSlotClass->floor_Slot_Left;
        EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false, false, false, false, false}));
    }
}

TEST_F(TrackCycleTest, ResetInTheMiddleOfARecyclingStartsACleanStarterPlacement) {
    StartRun();
    MovePlayerTo(CheckLineZ());
    Frame(2);  // the front floor is out of the queue, built and moved, awaiting its items
    ASSERT_EQ(track->queneFloor[kCandy].size(), 3u);

    MovePlayerTo(0.0f);
    track->OnReset();
    Frame(10);
    EXPECT_EQ(FloorZ(kCandy), (std::vector<float>{32, 64, 96, 128}));
    EXPECT_EQ(track->posFloorLast.z, 160.0f);
    EXPECT_EQ(track->spawnObj_Obj->Position().z, 64.0f);
    for (const Floor* f : track->queneFloor[kCandy])
        EXPECT_TRUE(f->floorObj->ActiveSelf());
    // One building set on each floor, nothing left over from the interrupted recycling.
    size_t placed = 0;
    for (const Floor* f : track->queneFloor[kCandy])
        placed += f->getBuilding.size();
    auto [shown, onFloor] = ShownBuildings(kCandy);
    EXPECT_EQ(shown, placed);
    EXPECT_EQ(onFloor, placed);

    // And the new cycle recycles at the first line again.
    MovePlayerTo(CheckLineZ());
    Frame(3);
    EXPECT_EQ(FloorZ(kCandy), (std::vector<float>{64, 96, 128, 160}));
}

}  // namespace
