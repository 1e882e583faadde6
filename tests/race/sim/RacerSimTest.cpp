#include <gtest/gtest.h>

#include "race/sim/RaceWorld.h"

namespace {

// A one-section track holding `items`, with the racer(s) stepped by a world.
struct Fixture {
    RaceTrackLibrary library;
    RaceCourse course;
    RaceSetting setting;
    RaceWorld world;
    RacerSim racer;

    explicit Fixture(std::vector<RaceItemData> items = {}) {
        TrackPatternData p;
        p.id = 1;
        p.name = "RaceTest01";
        p.items = std::move(items);
        library.AddPattern(std::move(p));
        RaceTrackPattern t;
        t.id = 7;
        t.pattern = {1, 1, 1};
        course = RaceCourse::Build(library, t);
        world.Attach(course);
        Add(racer, true);
    }
    void Add(RacerSim& r, bool isPlayer) {
        r.Attach(course, setting);
        r.SetPlayer(isPlayer);
        r.RaceReady();
        world.AddRacer(&r);
        r.RaceStart();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.StepFrame();
    }
};

RaceItemData Item(RaceItemKind kind, float x, float z, float y = 0, float sy = 1) {
    RaceItemData d;
    d.kind = kind;
    d.x = x;
    d.z = z;
    d.y = y;
    d.sy = sy;
    d.sx = 1.2f;
    d.sz = 0.4f;
    return d;
}

}  // namespace

TEST(RacerSimTest, AnEmptyRecordRunsDownTheMiddleAtStandardSpeed) {
    Fixture f;
    f.Steps(100);
    EXPECT_EQ(f.racer.State().lane, Position::Middle);
    EXPECT_EQ(f.racer.State().x, 0.0f);
    EXPECT_NEAR(f.racer.State().z, 8.0f, 1e-3f);
    EXPECT_EQ(f.racer.State().currentFrame, 100);
}

TEST(RacerSimTest, OnlyTheFirstInputOfAFrameActsAndTheSearchStopsAtALaterFrame) {
    // Frames 10, 10, 12: Left on 10 (the second, Right, never acts), Left again on 12.
    // Then 20, then 15 listed after it: the 15 never acts.
    Fixture f;
    f.racer.Record().inputs = {{10, VirtualInputType::Left}, {10, VirtualInputType::Right},
                               {12, VirtualInputType::Right}, {20, VirtualInputType::Right},
                               {15, VirtualInputType::Left}};
    f.Steps(9);
    EXPECT_EQ(f.racer.State().lane, Position::Middle);
    f.Steps(1);
    EXPECT_EQ(f.racer.State().lane, Position::Left);
    f.Steps(1);
    EXPECT_EQ(f.racer.State().lane, Position::Left) << "the second frame-10 input acted on frame 11";
    f.Steps(1);
    EXPECT_EQ(f.racer.State().lane, Position::Middle);
    f.Steps(7);  // frame 19: the frame-15 input listed after frame 20 did nothing
    EXPECT_EQ(f.racer.State().lane, Position::Middle);
    f.Steps(1);
    EXPECT_EQ(f.racer.State().lane, Position::Right);
    f.Steps(50);
    EXPECT_EQ(f.racer.State().lane, Position::Right);
}

TEST(RacerSimTest, LaneEdgesJumpsAndRollsInTheAir) {
    Fixture f;
    f.racer.Record().inputs = {{1, VirtualInputType::Left}, {2, VirtualInputType::Left},
                               {5, VirtualInputType::Jump}, {6, VirtualInputType::Jump},
                               {30, VirtualInputType::Roll}};
    f.Steps(2);
    EXPECT_EQ(f.racer.State().lane, Position::Left);  // Left from Left stays
    f.Steps(3);
    EXPECT_FALSE(f.racer.State().grounded);
    const float vy5 = f.racer.State().vy;
    f.Steps(1);  // a jump in the air does nothing beyond gravity
    EXPECT_FLOAT_EQ(f.racer.State().vy, vy5 - 0.2f);
    f.Steps(23);
    const float vy29 = f.racer.State().vy;
    f.Steps(1);  // a roll in the air drops fast (−24 units/s) and keeps the racer low
    EXPECT_NEAR(f.racer.State().vy, vy29 - 24.0f - 0.2f, 1e-4f);
    EXPECT_TRUE(f.racer.IsRoll());
    EXPECT_EQ(f.racer.State().playerStatus, AniStatus::Roll);
}

TEST(RacerSimTest, SprintNeedsFullEnergyAndBeansDuringASprintAreBanked) {
    std::vector<RaceItemData> beans;
    for (int i = 0; i < 20; ++i) {
        RaceItemData b = Item(RaceItemKind::EnergyBean, 0, 2.0f + 1.0f * static_cast<float>(i), 0.4f, 0.6f);
        b.value = 0.3f;
        beans.push_back(b);
    }
    Fixture f(beans);
    // Sprint at frame 5 with too little energy is ignored; then the beans fill it.
    f.racer.Record().inputs = {{5, VirtualInputType::Sprint}};
    f.Steps(10);
    EXPECT_FALSE(f.racer.State().isSprint);
    f.Steps(250);  // 20 beans × 30 hundredths, capped at 500
    EXPECT_EQ(f.racer.State().sprintEnergy, 500);
    f.racer.RecordInput(261, VirtualInputType::Sprint);
    f.racer.RecordInput(262, VirtualInputType::Sprint);
    f.Steps(1);
    EXPECT_TRUE(f.racer.State().isSprint);
    EXPECT_FLOAT_EQ(f.racer.State().moveSpeed, 12.0f);
    f.Steps(1);  // a Sprint while sprinting does not refill
    EXPECT_EQ(f.racer.State().sprintEnergy, 498);
    // The track repeats its section: the beans of the second one are met during
    // the sprint and banked, and become the energy when it ends.
    f.Steps(497);
    EXPECT_TRUE(f.racer.State().isSprint);
    EXPECT_EQ(f.racer.State().sprintEnergy, 1);
    EXPECT_EQ(f.racer.State().tempSprintEnergy, 480);  // 16 beans met in 60 units
    f.Steps(1);
    EXPECT_FALSE(f.racer.State().isSprint);
    EXPECT_EQ(f.racer.State().sprintEnergy, 480);
    EXPECT_EQ(f.racer.State().tempSprintEnergy, 0);
}

TEST(RacerSimTest, ObstaclesPadsAndBeansActOncePerRacerAndAnOpponentStillGetsTheBean) {
    RaceItemData push = Item(RaceItemKind::Obstacle, 0, 4.0f, 0, 0.7f);
    push.name = "RightCollider";
    RaceItemData bean = Item(RaceItemKind::EnergyBean, 1.5f, 10.0f, 0.4f, 0.6f);
    bean.value = 0.3f;
    RaceItemData up = Item(RaceItemKind::AcceleratorUp, 1.5f, 20.0f, 0, 0.1f);
    RaceItemData down = Item(RaceItemKind::AcceleratorDown, 1.5f, 40.0f, 0, 0.1f);
    down.value = 0.5f;
    Fixture f({push, bean, up, down});
    RacerSim opponent;
    f.Add(opponent, false);
    f.Steps(60);
    EXPECT_EQ(f.racer.State().hits, 1);
    EXPECT_EQ(f.racer.State().lane, Position::Right);  // pushed one lane right
    EXPECT_EQ(f.racer.State().speedState, SpeedState::SlowDown);
    f.Steps(100);
    // Both were pushed into the right lane, and the bean there counts for each.
    EXPECT_EQ(f.racer.State().sprintEnergy, 30);
    EXPECT_TRUE(f.racer.ItemHidden(1));
    EXPECT_EQ(opponent.State().hits, 1);
    EXPECT_EQ(opponent.State().sprintEnergy, 30);
    EXPECT_TRUE(opponent.ItemHidden(1));
    // The speed-up pad lasts 20 frames, whatever the pad says.
    while (f.racer.State().speedState != SpeedState::SpeedUp) f.Steps(1);
    int boosted = 0;
    while (f.racer.State().speedState == SpeedState::SpeedUp) {
        f.Steps(1);
        ++boosted;
    }
    EXPECT_EQ(boosted, 20);
    while (f.racer.State().speedState != SpeedState::SlowDown) f.Steps(1);
    int slowed = 0;
    while (f.racer.State().speedState == SpeedState::SlowDown) {
        f.Steps(1);
        ++slowed;
    }
    EXPECT_EQ(slowed, 50);  // the slow-down pad's own 0.5 s
}

TEST(RacerSimTest, PingPangStartingLeftBouncesAtTheEdgesOncePerRaceFrame) {
    RaceItemData m = Item(RaceItemKind::PingPang, 0, 30.0f);
    m.speed = 100.0f;  // a unit per race frame
    m.startDir = -1;
    Fixture f({m});
    f.Steps(1);
    EXPECT_FLOAT_EQ(f.world.MoverX()[0], -1.0f);
    f.Steps(1);
    EXPECT_FLOAT_EQ(f.world.MoverX()[0], -1.5f);  // clamped and turned
    f.Steps(1);
    EXPECT_FLOAT_EQ(f.world.MoverX()[0], -0.5f);
    f.Steps(3);
    EXPECT_FLOAT_EQ(f.world.MoverX()[0], 1.5f);
    f.Steps(1);
    EXPECT_FLOAT_EQ(f.world.MoverX()[0], 0.5f);
}

TEST(RacerSimTest, FinishLineGivesTheMeasuredFrameAndRaceEndEstimatesTheOthers) {
    RaceItemData line = Item(RaceItemKind::FinishLine, 0, 40.0f, 0, 4.0f);
    line.sx = 6.0f;
    line.sz = 0.2f;
    Fixture f({line});
    EXPECT_FLOAT_EQ(f.course.finishZ, 40.0f);
    RacerSim slow;
    f.Add(slow, false);
    // An opponent with an empty record runs level with the player and crosses on the same frame.
    int frames = 0;
    while (!f.racer.IsFinished()) {
        f.Steps(1);
        ++frames;
    }
    // 0.08 units per frame; the box's front passes 39.9 when z > 39.6, which
    // the float sum of the steps does on frame 495.
    EXPECT_EQ(f.racer.State().raceTime, frames);
    EXPECT_EQ(f.racer.Record().time, frames);
    EXPECT_EQ(frames, 495);
    EXPECT_TRUE(slow.IsFinished()) << "the opponent ran level with the player";
    RacerSim late;
    late.Attach(f.course, f.setting);
    late.RaceReady();
    late.RaceStart();
    late.RaceEnd();  // at z 0: (40 − 0) ÷ 0.08 frames remain
    EXPECT_EQ(late.State().raceTime, 500);
}

TEST(RaceClockTest, DisplayRatesGiveWholeRaceFramesOfTenMilliseconds) {
    struct Case {
        int fps;
        int displayFrames;
        int expected;
    } cases[] = {{50, 100, 199}, {200, 200, 99}, {30, 30, 99}, {144, 144, 99}};
    for (const Case& c : cases) {
        RaceClock clock;
        int total = 0;
        int most = 0;
        for (int i = 0; i < c.displayFrames; ++i) {
            const int due = clock.Advance(1.0 / c.fps);
            total += due;
            most = std::max(most, due);
        }
        // "More than one frame interval" is due, so exactly one second leaves one frame pending.
        EXPECT_EQ(total, c.expected) << c.fps;
        if (c.fps == 200) {
            EXPECT_LE(most, 1);
        }
    }
}
