/*
 * Holds races to repeating bit for bit. The tests draw tracks from one shared library, build a
 * course and pass it with a setting and input records to a replay or a headless race. The racer
 * states that come back are turned into text by Bits and compared with each other or with stored
 * strings. Random courses are checked for the same sections from the same seed.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "race/sim/HeadlessRace.h"
#include "race/sim/RaceReplay.h"
#include "race/sim/RaceTrackData.h"

namespace {

// Loaded on the first call and kept until the process ends, so pointers to its tracks stay valid
// across tests. A failed load is reported once, in the test that called first; later tests get
// whatever that load left.
const RaceTrackLibrary& Library() {
    static const RaceTrackLibrary lib = [] {
        RaceTrackLibrary l;
        std::string why;
        if (!l.Load(std::string(RUNNER_SOURCE_DIR) + "/assets", why)) ADD_FAILURE() << why;
        return l;
    }();
    return lib;
}

// The state's bits, so that a difference in the last place of a float shows.
std::string Bits(const RacerState& s) {
    // The longest text is 121 characters: six ints of up to 11, four floats of 8 hex digits and 23
    // for labels and spaces. Hex also parts values that == takes as equal: 0.0f prints 00000000,
    // -0.0f prints 80000000.
    char buf[160];
    std::snprintf(buf, sizeof buf, "f%d t%d i%d lane%d x%08x y%08x z%08x vy%08x e%d h%d", s.currentFrame,
                  s.raceTime, s.inputIndex, static_cast<int>(s.lane), std::bit_cast<uint32_t>(s.x),
                  std::bit_cast<uint32_t>(s.y), std::bit_cast<uint32_t>(s.z), std::bit_cast<uint32_t>(s.vy),
                  s.sprintEnergy, s.hits);
    return buf;
}

}  // namespace

TEST(RaceDeterminismTest, EveryBuiltInRecordReplaysToItsTimeAtEveryDisplayRateAndOnTheServer) {
    const RaceSetting setting;
    int records = 0;
    for (const RaceTrackPattern& track : Library().Tracks()) {
        // A random track's course needs a seed and comes from BuildRandom, so it is left out here.
        if (track.isRandom) continue;
        const RaceCourse course = RaceCourse::Build(Library(), track);
        EXPECT_GE(track.data.size(), 2u) << "track " << track.id;
        for (const std::string& text : track.data) {
            RaceRecord record;
            std::string why;
            ASSERT_TRUE(RaceRecord::Parse(text, record, why)) << why;
            const RaceReplayResult server = RaceReplay::Run(course, setting, record);
            ASSERT_TRUE(server.finished);
            EXPECT_EQ(server.finishFrame, record.time) << "track " << track.id << " " << record.roleName;
            // A race frame lasts 10 ms, which none of these rates matches: at 30 fps a display
            // frame spans more than three race frames, at 144 less than one.
            for (int fps : {30, 60, 144}) {
                const RacerState live = HeadlessRace::ReplayAtRate(course, setting, record, fps);
                EXPECT_EQ(Bits(live), Bits(server.state)) << fps << " fps, track " << track.id;
                // Bits prints ten fields and leaves out others, such as moveSpeed and
                // tempSprintEnergy, so the state's own comparison is asked too.
                EXPECT_TRUE(live == server.state);
            }
            ++records;
        }
    }
    EXPECT_GE(records, 6);
}

TEST(RaceDeterminismTest, GoldenAutopilotRacesFinishOnPinnedFramesInPinnedStates) {
    // Pinned from this simulation: a change of compiler, flags or racer code
    // that moves a racer by one bit fails here (and the built-in records must
    // then be made again with the generate-race-records target).
    struct Golden {
        // The strings are in the form Bits writes, floats as raw bits: z43b3d0a9 is about 359.63.
        // A t above its f, as in f4220 t4401, is a finish time later than the last frame run.
        int32_t track;
        uint64_t seed;
        float skill;
        const char* player;
        const char* opponent2;
    } goldens[] = {
        {1, 5, 0.9f, "f4220 t4220 i13 lane1 x24017d8d y00000000 z43b3d0a9 vybe4ccccc e270 h3",
         "f4220 t4401 i10 lane1 xab5d0447 y00000000 z43acbbcd vybe4ccccc e270 h4"},
        {2, 9, 0.75f, "f5684 t5684 i17 lane1 x9661c61a y00000000 z43f3d62c vybe4ccccc e180 h3",
         "f5684 t5742 i17 lane1 x9cd202de y00000000 z43f1ab82 vybe4ccccc e90 h4"},
    };
    const RaceSetting setting;
    for (const Golden& g : goldens) {
        const RaceTrackPattern* track = Library().FindTrack(g.track);
        ASSERT_NE(track, nullptr);
        const RaceCourse course = RaceCourse::Build(Library(), *track);
        std::array<RaceRecord, 2> opponents;
        std::string why;
        ASSERT_TRUE(RaceRecord::Parse(track->data.at(0), opponents[0], why));
        // The second opponent runs the track's third record and ends up in states[2], since
        // states[0] is the player.
        ASSERT_TRUE(RaceRecord::Parse(track->data.at(2), opponents[1], why));
        RaceAutopilot pilot(g.seed, g.skill);
        const HeadlessRaceResult r = HeadlessRace::Run(course, setting, opponents, pilot, 60);
        EXPECT_EQ(Bits(r.states[0]), g.player) << "track " << g.track;
        EXPECT_EQ(Bits(r.states[2]), g.opponent2) << "track " << g.track;
        // The player's own record, replayed alone as the server does, lands in the same state.
        const RaceReplayResult replay = RaceReplay::Run(course, setting, r.playerRecord);
        EXPECT_EQ(replay.finishFrame, r.finishFrame);
        EXPECT_EQ(Bits(replay.state), Bits(r.states[0]));
    }
}

TEST(RaceDeterminismTest, RandomCoursesFollowTheirSeedAndRunFromStartToFinishPattern) {
    const RaceTrackPattern* random = nullptr;
    for (const RaceTrackPattern& t : Library().Tracks()) {
        if (t.isRandom) random = &t;
    }
    ASSERT_NE(random, nullptr);
    const RaceCourse a = RaceCourse::BuildRandom(Library(), Theme::Race, random->randomSections, 42);
    const RaceCourse b = RaceCourse::BuildRandom(Library(), Theme::Race, random->randomSections, 42);
    ASSERT_EQ(a.sections.size(), static_cast<size_t>(random->randomSections + 2));
    // Sections are compared as pointers, which works because both courses draw from the same
    // library.
    EXPECT_EQ(a.sections, b.sections);
    ASSERT_NE(a.sections.front(), nullptr);
    EXPECT_TRUE(a.sections.front()->isStart);
    EXPECT_TRUE(a.sections.back()->isEnd);
    EXPECT_TRUE(a.isRandom);
    // The finish lies 40 units into the last 64-unit section: five sections give 64 × 4 + 40 =
    // 296.
    EXPECT_FLOAT_EQ(a.finishZ, 64.0f * static_cast<float>(a.sections.size() - 1) + 40.0f);
    bool differs = false;
    // One other seed could draw the same sections by chance, so up to 19 are tried until one
    // differs.
    for (uint64_t seed = 1; seed < 20 && !differs; ++seed) {
        differs = RaceCourse::BuildRandom(Library(), Theme::Race, random->randomSections, seed).sections != a.sections;
    }
    EXPECT_TRUE(differs);
}
