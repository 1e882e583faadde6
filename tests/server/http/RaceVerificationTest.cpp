/*
 * Drives a running server over HTTP to check what it does with submitted race records. Each test
 * posts records through the small helpers of the fixture, reads back what the server hands to
 * another player, and then compares the outcome counters on the metrics page. The server, its port
 * and its store come from the shared fixture, while the tracks and their expected finish times
 * come from one RaceTracks object. The last test adds load: several threads post oversized records
 * while the main thread measures how quickly a plain request is answered.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "tests/server/support/ServerFixture.h"

namespace runner::server {
namespace {

using test::Get;
using test::Post;
using test::RaceTracks;
using test::Unique;

class RaceVerification : public test::ServerTest {
  protected:
    // Saving and listing share one endpoint; the action field set to save is what separates this
    // request from the one in Opponents. The frames field is passed apart from the data, so a test
    // can make the two disagree.
    test::Reply SaveRace(const std::string& uid, int race, const std::string& data, int frames) {
        return Post(port_, "/runner/record.php",
                    {{"action", "save"},
                     {"uid", uid},
                     {"race", std::to_string(race)},
                     {"data", data},
                     {"frames", std::to_string(frames)}});
    }
    test::Reply Opponents(const std::string& uid, int race) {
        return Post(port_, "/runner/record.php", {{"uid", uid}, {"race", std::to_string(race)}});
    }
    std::string Metrics() { return Get(port_, "/metrics").body; }
};

TEST_P(RaceVerification, AForgedTimeIsRefusedCountedAndNeverStoredWhileTheTrueOneIsKept) {
    const RaceTracks& tracks = RaceTracks::Get();
    RaceRecord run;
    run.roleName = "Ann";
    run.inputs = {{40, VirtualInputType::Right}, {300, VirtualInputType::Jump}};
    // The finish frame is worked out from the run itself, so the inputs have to be set before this
    // call.
    run.time = tracks.FinishFrame(run);
    // Guards the forgery below: with more than 1000 frames, taking off 300 still leaves a
    // positive, plausible time.
    ASSERT_GT(run.time, 1000);
    const std::string cheat = Unique("cheat");
    const std::string honest = Unique("honest");

    RaceRecord forged = run;
    forged.time = run.time - 300;  // three seconds faster than it ran
    auto reply = SaveRace(cheat, tracks.track, forged.ToText(), forged.time);
    EXPECT_EQ(reply.status, 422) << reply.body;
    EXPECT_EQ(reply.err, 422);
    // The right time in the form but a forged one inside the record: refused too.
    EXPECT_EQ(SaveRace(cheat, tracks.track, forged.ToText(), run.time).err, 422);
    // A track the game does not have.
    EXPECT_EQ(SaveRace(cheat, tracks.track + 3, run.ToText(), run.time).err, 422);
    // Asked under the other uid, so a rule that leaves out the asker's own records could not
    // explain the empty list.
    EXPECT_EQ(Opponents(honest, tracks.track).data, nlohmann::json::array()) << "nothing of the cheat stored";

    reply = SaveRace(honest, tracks.track, run.ToText(), run.time);
    ASSERT_EQ(reply.err, 0) << reply.body;
    reply = Opponents(cheat, tracks.track);
    ASSERT_EQ(reply.data.size(), 1u);
    EXPECT_EQ(reply.data[0]["uid"], honest);
    EXPECT_EQ(reply.data[0]["frames"], std::to_string(run.time));

    const std::string metrics = Metrics();
    // Both forged posts count here, whichever of the two fields carried the true time. The three
    // refusals together give the 422 count checked last: 2 wrong times + 1 unknown track = 3.
    EXPECT_NE(metrics.find("runner_race_records_checked_total{outcome=\"wrong_time\"} 2"), std::string::npos)
        << metrics;
    EXPECT_NE(metrics.find("runner_race_records_checked_total{outcome=\"unknown_track\"} 1"), std::string::npos);
    EXPECT_NE(metrics.find("runner_race_records_checked_total{outcome=\"verified\"} 1"), std::string::npos);
    EXPECT_NE(metrics.find("result=\"422\"} 3"), std::string::npos);
}

TEST_P(RaceVerification, RandomTrackRecordsAreStoredUnverifiedAndNeverHandedOut) {
    const RaceTracks& tracks = RaceTracks::Get();
    RaceRecord run;
    run.time = 777;  // cannot be checked: no seed travels with a random track
    // The save succeeds with err 0 although nothing was proved; the difference shows only in the
    // empty list and the unverified counter below.
    const auto reply = SaveRace(Unique("rnd"), tracks.randomTrack, run.ToText(), run.time);
    EXPECT_EQ(reply.err, 0) << reply.body;
    EXPECT_EQ(Opponents("anonymous", tracks.randomTrack).data, nlohmann::json::array());
    EXPECT_NE(Metrics().find("runner_race_records_checked_total{outcome=\"unverified\"} 1"), std::string::npos);
}

TEST_P(RaceVerification, AFreshStoreStartsWithTheTracksBuiltInRecordsOnce) {
    const RaceTracks& tracks = RaceTracks::Get();
    auto reply = Opponents("anonymous", tracks.builtInTrack);
    // No test code has saved anything yet, so this single record comes from the start of the
    // server.
    ASSERT_EQ(reply.data.size(), 1u) << reply.body;
    EXPECT_EQ(reply.data[0]["data"], tracks.builtInRecord);
    // A second server on the same store adds no second copy.
    auto again = Start(BaseConfig());
    EXPECT_EQ(Post(again->port(), "/runner/record.php", {{"uid", ""}, {"race", std::to_string(tracks.builtInTrack)}})
                  .data.size(),
              1u);
}

TEST_P(RaceVerification, AFloodOfHugeRecordsIsRefusedWhileTheServerKeepsAnswering) {
    const RaceTracks& tracks = RaceTracks::Get();
    // As many inputs as the body limit takes once form-encoded (about three
    // bytes a character), on every frame, claiming frame 1.
    RaceRecord huge;
    // Each pass adds 100 inputs on consecutive frames, 100 to 199 for f = 1 and 200 to 299 for f =
    // 2, so no frame repeats. The text is rebuilt before each pass, and the loop ends once it
    // reaches 20480 characters.
    for (int32_t f = 1; huge.ToText().size() < 20 * 1024; f += 1) {
        for (int k = 0; k < 100; ++k) huge.inputs.push_back({f * 100 + k, static_cast<VirtualInputType>(k % 5)});
    }
    huge.time = 1;
    const std::string text = huge.ToText();
    std::atomic<int> refused{0};
    std::atomic<int> other{0};
    std::atomic<int> lastOther{0};
    std::vector<std::thread> flood;
    for (int t = 0; t < 8; ++t) {
        // t is copied because the loop variable changes while the thread runs. Everything else is
        // taken by reference and must outlive the threads, so nothing may leave the test before
        // the joins.
        flood.emplace_back([&, t] {
            for (int i = 0; i < 12; ++i) {
                const auto r = SaveRace(Unique("flood" + std::to_string(t)), tracks.track, text, 1);
                (r.err == 422 ? refused : other)++;
                if (r.err != 422) lastOther = r.err;
            }
        });
    }
    // Meanwhile a player's ordinary requests are answered promptly.
    double slowest = 0;
    int answered = 0;
    // Ends when all 8 * 12 = 96 posts have been counted, or after 200 good answers if the flood
    // lasts longer.
    while (refused + other < 96 && answered < 200) {
        const auto start = std::chrono::steady_clock::now();
        const auto r = Get(port_, "/runner/now.php");
        // Get builds a new client each time, so the measured time includes connecting, and failed
        // requests count towards the slowest too.
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (r.status == 200) ++answered;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto& t : flood) t.join();
    EXPECT_EQ(refused, 96);
    EXPECT_EQ(other, 0) << "err " << lastOther;
    // Without at least one answer, slowest could still be 0 and the limit below would prove
    // nothing.
    EXPECT_GT(answered, 0);
    EXPECT_LT(slowest, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Backends, RaceVerification, testing::ValuesIn(test::kBackends), test::BackendName);

}  // namespace
}  // namespace runner::server
