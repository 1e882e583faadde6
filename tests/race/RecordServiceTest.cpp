// The race's record service calls against the real game server on loopback:
// a fresh server hands out the tracks' built-in records, takes a record that
// replays to its time and refuses a forged one; with the server gone the
// built-in records stand in.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "online/ServerSettings.h"
#include "platform/core/Random.h"
#include "race/RaceOpponents.h"
#include "race/RemoteApi.h"
#include "race/sim/HeadlessRace.h"
#include "race/sim/RaceTrackData.h"
#include "tests/harness/BootedGame.h"
#include "tests/harness/TempFolder.h"
#include "tests/online/support/Frames.h"
#include "tests/platform/net/support/RunnerServerProcess.h"

namespace {

using engine::test::BootedGame;
using engine::test::TempFolder;
using net_test::RunnerServerProcess;
using online_test::RunFramesUntil;

RaceTrackLibrary Library() {
    RaceTrackLibrary l;
    std::string why;
    EXPECT_TRUE(l.Load(std::string(RUNNER_SOURCE_DIR) + "/assets", why)) << why;
    return l;
}

struct LoadOutcome {
    bool done = false;
    bool ok = false;
    int err = 0;
    std::vector<RemoteApi::Record> records;
};

LoadOutcome Load(BootedGame& game, const std::string& uid, int race) {
    LoadOutcome out;
    RemoteApi::LoadUserRecord(
        uid, race,
        [&](const std::vector<RemoteApi::Record>& r) {
            out.records = r;
            out.ok = out.done = true;
        },
        [&](int err, const std::string&) {
            out.err = err;
            out.done = true;
        });
    EXPECT_TRUE(RunFramesUntil(game.GetEngine(), [&] { return out.done; }, 900));
    return out;
}

int Save(BootedGame& game, const std::string& uid, int race, const RaceRecord& record) {
    std::optional<int> err;
    RemoteApi::SaveUserRecord(
        uid, race, record.ToText(), record.time, [&](const std::string&) { err = 0; },
        [&](int code, const std::string&) { err = code; });
    EXPECT_TRUE(RunFramesUntil(game.GetEngine(), [&] { return err.has_value(); }, 900));
    return err.value_or(-99);
}

}  // namespace

TEST(RecordServiceTest, AFreshServerServesBuiltInsKeepsTrueRecordsAndRefusesForgedOnes) {
    TempFolder serverDir("race-record-server");
    RunnerServerProcess server(serverDir.Path().string());
    ASSERT_TRUE(server.Start());
    BootedGame game;
    game.Start();
    ASSERT_TRUE(ServerSettings::Current().Set(server.BaseUrl(), ServerSettings::kDefaultSalt));
    const RaceTrackLibrary library = Library();
    const RaceTrackPattern* track = library.FindTrack(1);
    ASSERT_NE(track, nullptr);

    // The built-in records are the fresh server's first opponents.
    LoadOutcome first = Load(game, "", 1);
    ASSERT_TRUE(first.ok) << first.err;
    ASSERT_EQ(first.records.size(), 2u);
    const auto picked = RaceOpponents::Choose(true, first.records, track->data, {});
    for (const RaceRecord& r : picked) {
        EXPECT_FALSE(r.inputs.empty());
        EXPECT_GT(r.time, 0);
    }

    // The player's own race, recorded by the autopilot, is taken; the same with a better time is not.
    const RaceCourse course = RaceCourse::Build(library, *track);
    RaceAutopilot pilot(77, 1.0f);
    HeadlessRaceResult run = HeadlessRace::Run(course, RaceSetting{}, picked, pilot, 30);
    EXPECT_EQ(Save(game, "racerone0001", 1, run.playerRecord), 0);
    RaceRecord forged = run.playerRecord;
    forged.time -= 100;
    EXPECT_EQ(Save(game, "racerone0002", 1, forged), 422);
    // Anybody else now meets the true run among the opponents, never the forged one.
    LoadOutcome later = Load(game, "someoneelse1", 1);
    ASSERT_TRUE(later.ok);
    bool seenTrue = false;
    for (const auto& r : later.records) {
        EXPECT_NE(r.uid, "racerone0002");
        seenTrue = seenTrue || r.uid == "racerone0001";
    }
    EXPECT_TRUE(seenTrue);

    // With the server gone the load fails and two different built-in records stand in.
    server.Kill();
    LoadOutcome down = Load(game, "someoneelse1", 1);
    EXPECT_FALSE(down.ok);
    EXPECT_EQ(down.err, -1);
    const auto order = RaceOpponents::Shuffle(static_cast<int>(track->data.size()),
                                              [](int k) { return engine::Random::Range(0, k); });
    const auto fallback = RaceOpponents::Choose(false, down.records, track->data, order);
    EXPECT_FALSE(fallback[0].inputs.empty());
    EXPECT_FALSE(fallback[1].inputs.empty());
    EXPECT_NE(fallback[0], fallback[1]);
}

TEST(RaceOpponentsTest, ChoosesFromTheReplyOrTheShuffledBuiltIns) {
    RaceRecord a;
    a.roleName = "A";
    a.time = 11;
    RaceRecord b;
    b.roleName = "B";
    b.time = 22;
    RaceRecord c;
    c.roleName = "C";
    c.time = 33;
    const std::vector<std::string> builtIns = {a.ToText(), b.ToText(), c.ToText()};
    RemoteApi::Record one;
    one.data = c.ToText();
    RemoteApi::Record broken;
    broken.data = R"({"inputs":[{"frame":1,"input":7}]})";

    // One listed record: opponent 2 runs with an empty record, no built-in.
    auto got = RaceOpponents::Choose(true, {one}, builtIns, {1, 0, 2});
    EXPECT_EQ(got[0], c);
    EXPECT_EQ(got[1], RaceRecord{});
    // A listed record an honest game cannot have made: a built-in instead.
    got = RaceOpponents::Choose(true, {broken, one}, builtIns, {1, 0, 2});
    EXPECT_EQ(got[0], b);
    EXPECT_EQ(got[1], c);
    // The service failed: the first two of the shuffled built-ins.
    got = RaceOpponents::Choose(false, {}, builtIns, {2, 0, 1});
    EXPECT_EQ(got[0], c);
    EXPECT_EQ(got[1], a);
    // No built-ins at all: both run empty.
    got = RaceOpponents::Choose(false, {}, {}, {});
    EXPECT_EQ(got[0], RaceRecord{});

    // Every order of three comes out of the shuffle, each a permutation.
    std::set<std::vector<int>> seen;
    engine::Pcg32 rng;
    for (int i = 0; i < 200; ++i) {
        auto order = RaceOpponents::Shuffle(3, [&](int k) { return static_cast<int>(rng.Bounded(static_cast<uint32_t>(k))); });
        auto sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
        seen.insert(order);
    }
    EXPECT_EQ(seen.size(), 6u);
}
