#include <algorithm>
#include <atomic>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "server/ServerClock.h"
#include "server/UserIdGenerator.h"
#include "tests/server/support/ServerFixture.h"

namespace runner::server {
namespace {

using test::Get;
using test::Post;
using test::Record;
using test::Unique;

class Endpoints : public test::ServerTest {};

TEST_P(Endpoints, VersionCheckSendsOlderClientsToTheDownload) {
    struct Case {
        const char* ver;
        int err;
        const char* data;
    };
    // Test builds name themselves as they like: their leading numbers count,
    // and a text with none plays.
    for (const Case& c :
         {Case{"1.2.0", 0, ""}, Case{"1.2", 0, ""}, Case{"1.10", 0, ""}, Case{"2.0.1", 0, ""},
          Case{"1.1.9", 1, kDownload}, Case{"0.9", 1, kDownload}, Case{"1.3.0-rc1", 0, ""},
          Case{"1.1.9-rc1", 1, kDownload}, Case{"v1.3", 0, ""}, Case{"", 0, ""}, Case{"one.two", 0, ""}}) {
        const auto reply = Post(port_, "/runner/ver.php", {{"ver", c.ver}, {"channel", "ios"}});
        EXPECT_EQ(reply.status, 200) << c.ver;
        EXPECT_EQ(reply.err, c.err) << c.ver;
        EXPECT_EQ(reply.data, c.data) << c.ver;
    }
    // A missing ver is a bad request, unlike the empty one above, which plays.
    const auto missing = Post(port_, "/runner/ver.php", {{"channel", "ios"}});
    EXPECT_EQ(missing.status, 400);
    EXPECT_EQ(missing.err, 400);
    EXPECT_TRUE(missing.data.is_string() && !missing.data.get<std::string>().empty());

    // With no minimum, whatever a build calls itself plays.
    ServerConfig open = BaseConfig();
    open.minVersion = "0";
    const auto server = Start(open);
    for (const char* ver : {"v1.3", "", "0.0.1", "1.3.0-rc1", "nightly 2026-12-24"}) {
        const auto reply = Post(server->port(), "/runner/ver.php", {{"ver", ver}, {"channel", "ios"}});
        EXPECT_EQ(reply.status, 200) << ver;
        EXPECT_EQ(reply.err, 0) << ver;
        EXPECT_EQ(reply.data, "") << ver;
    }
}

TEST_P(Endpoints, VideoIsOfferedOnlyWhenConfigured) {
    auto reply = Get(port_, "/runner/video.php");
    EXPECT_EQ(reply.err, 0);
    EXPECT_EQ(reply.data, kVideo);
    ServerConfig none = BaseConfig();
    none.videoUrl.clear();
    const auto other = Start(none);
    reply = Get(other->port(), "/runner/video.php");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.err, 1);
    EXPECT_EQ(reply.data, "");
}

TEST_P(Endpoints, NowIsTheServerTimeAsPlainText) {
    // Two readings of the same clock bracket the reply. The server runs in this process and shares
    // its time zone, and since the text shows whole seconds the three may be equal, so the checks
    // below allow equality.
    const std::string before = ServerClock::Now();
    const auto reply = Get(port_, "/runner/now.php");
    const std::string after = ServerClock::Now();
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(std::regex_match(reply.body, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\n)")))
        << reply.body;
    // Cuts off the line feed after the 19 characters of the time, so that like is compared with
    // like.
    const std::string shown = reply.body.substr(0, 19);
    // The format sorts like the time it shows.
    EXPECT_LE(before, shown);
    EXPECT_LE(shown, after);
    EXPECT_EQ(reply.headers.find("Content-Type")->second.rfind("text/plain", 0), 0u);
}

TEST_P(Endpoints, NewUserIdsAreUniqueUnderConcurrencyAndUsable) {
    constexpr int kThreads = 12;
    constexpr int kEach = 25;
    // One list per thread, created up front. Each thread appends only to its own, so no lock is
    // needed, and the lists are read only after the joins.
    std::vector<std::vector<std::string>> issued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto client = test::Client(port_);  // keep-alive, like a busy proxy
            for (int i = 0; i < kEach; ++i) {
                const auto reply = test::ToReply(client.Get("/runner/uuid.php"));
                // A failed request adds nothing here and shows up later as a list shorter than 25.
                if (reply.err == 0 && reply.data.is_string())
                    issued[t].push_back(reply.data.get<std::string>());
            }
        });
    }
    for (auto& t : threads)
        t.join();
    std::set<std::string> ids;
    for (const auto& list : issued) {
        EXPECT_EQ(list.size(), static_cast<std::size_t>(kEach));
        for (const auto& id : list) {
            EXPECT_TRUE(UserIdGenerator::IsWellFormed(id)) << id;
            ids.insert(id);
        }
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kEach)) << "an id was issued twice";

    // Every id is on record (so no later server process issues it again), and
    // a new id logs in as a new player.
    auto storage = OpenStorage();
    // RegisterUserId returns false for an id that is already taken. This asks the storage
    // directly, past the server that issued the ids.
    for (const auto& id : ids)
        EXPECT_FALSE(storage->RegisterUserId(id, 1)) << id;
    const auto reply = Load(*ids.begin());
    EXPECT_EQ(reply.err, 404);
}

TEST_P(Endpoints, ASavedRecordIsWhatTheNextLoginLoads) {
    const std::string uid = Unique("player");
    // Having no record yet is a normal answer to a login: status 200, with err 404 to tell the
    // game.
    auto reply = Load(uid);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.err, 404);

    EXPECT_EQ(Save(uid, Record(2, 10)).err, 0);
    reply = Load(uid);
    EXPECT_EQ(reply.err, 0);
    EXPECT_EQ(reply.data, Record(2, 10)) << "the text comes back exactly as sent";

    // After a new player's first login the same counter arrives again with newer content.
    EXPECT_EQ(Save(uid, Record(2, 11)).err, 0);
    EXPECT_EQ(Load(uid).data, Record(2, 11));

    // A stale save is acknowledged (or the game would retry it forever) but not applied.
    EXPECT_EQ(Save(uid, Record(3, 30)).err, 0);
    // Counter 2 is below the stored 3, so the reply is the usual success while the text with 99 is
    // dropped; only the Load that follows shows the difference.
    reply = Save(uid, Record(2, 99));
    EXPECT_EQ(reply.err, 0);
    EXPECT_EQ(Load(uid).data, Record(3, 30));

    // A counter from far in the future is refused, and stores nothing.
    reply = Save(uid, Record(1'000'004, 1));
    // With 3 stored the highest counter allowed is 1,000,003, and this one is one past it.
    EXPECT_EQ(reply.status, 409);
    EXPECT_EQ(reply.err, 409);
    EXPECT_EQ(Load(uid).data, Record(3, 30));

    // Applied covers the saves with 10, 11 and 30, the repeated counter included.
    EXPECT_EQ(server_->metrics().Saves(SaveOutcome::Applied), 3u);
    EXPECT_EQ(server_->metrics().Saves(SaveOutcome::Stale), 1u);
    EXPECT_EQ(server_->metrics().Saves(SaveOutcome::TooFarAhead), 1u);
}

TEST_P(Endpoints, BadSavesAreRefusedAndStoreNothing) {
    const std::string uid = Unique("victim");
    const std::string good = SaveSignature::Expected(kSalt, uid);
    std::string upper = good;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    struct Case {
        httplib::Params fields;
        int err;
    };
    // Each case breaks one thing and keeps the rest right, which ties the code to its cause: 400
    // for a missing field, 403 for a signature that does not match, 400 for data the record parser
    // refuses. An empty pwd counts as a wrong signature, not as a missing field. The last case is
    // valid JSON, but its root is an array.
    const std::vector<Case> cases = {
        {{{"pwd", good}, {"data", Record(2)}}, 400},
        {{{"uid", uid}, {"data", Record(2)}}, 400},
        {{{"uid", uid}, {"pwd", good}}, 400},
        {{{"uid", uid}, {"pwd", upper}, {"data", Record(2)}}, 403},
        {{{"uid", uid}, {"pwd", SaveSignature::Expected(kSalt, uid + "x")}, {"data", Record(2)}}, 403},
        {{{"uid", uid}, {"pwd", SaveSignature::Expected("WrongSalt123", uid)}, {"data", Record(2)}}, 403},
        {{{"uid", uid}, {"pwd", ""}, {"data", Record(2)}}, 403},
        {{{"uid", uid}, {"pwd", good}, {"data", "not json"}}, 400},
        {{{"uid", uid}, {"pwd", good}, {"data", R"({"totalGold":5})"}}, 400},
        {{{"uid", uid}, {"pwd", good}, {"data", R"({"checkID":"2"})"}}, 400},
        {{{"uid", uid}, {"pwd", good}, {"data", R"({"checkID":2,"totalGold":[1]})"}}, 400},
        {{{"uid", uid}, {"pwd", good}, {"data", "[" + Record(2) + "]"}}, 400},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto reply = Post(port_, "/runner/save.php", cases[i].fields);
        EXPECT_EQ(reply.err, cases[i].err) << "case " << i << ": " << reply.body;
        EXPECT_EQ(reply.status, cases[i].err) << "case " << i;
        EXPECT_TRUE(reply.data.is_string() && !reply.data.get<std::string>().empty()) << "case " << i;
    }
    // The cases that carry a uid all carry this one, so a single lookup covers them.
    EXPECT_EQ(Load(uid).err, 404) << "nothing was stored";

    // Both saves are signed for the ids they carry, so the 400 comes from the id itself: 129
    // characters are too many, and a tab is not allowed.
    const std::string tooLong(129, 'u');
    EXPECT_EQ(Post(port_, "/runner/save.php", test::SaveFields(kSalt, tooLong, Record(2))).err, 400);
    EXPECT_EQ(Post(port_, "/runner/save.php", test::SaveFields(kSalt, "tab\tbed", Record(2))).err, 400);
    EXPECT_EQ(Post(port_, "/runner/load.php", {}).err, 400);
    EXPECT_EQ(Post(port_, "/runner/load.php", {{"uid", ""}}).err, 400);
}

TEST_P(Endpoints, IdsWithQuotesAndPercentSignsAreJustIds) {
    // Quotes, wildcards and semicolons in an id are stored and found as plain text. The two
    // lookups below could hit this record if % worked as a pattern or the id became part of the
    // query's own text.
    const std::string uid = Unique("o'brien%_\"; DROP TABLE players;--");
    EXPECT_EQ(Save(uid, Record(5)).err, 0);
    EXPECT_EQ(Load(uid).data, Record(5));
    EXPECT_EQ(Load("%").err, 404);
    EXPECT_EQ(Load("' OR '1'='1").err, 404);
}

// Saves of several players, shuffled, duplicated and sent by many clients at
// once: every one is acknowledged, and each player's stored record is the
// text with the highest counter.
TEST_P(Endpoints, ShuffledConcurrentSavesLeaveTheHighestCounter) {
    constexpr int kPlayers = 5;
    constexpr std::uint32_t kTop = 30;
    std::vector<std::string> uids;
    std::vector<std::pair<int, std::uint32_t>> saves;
    for (int p = 0; p < kPlayers; ++p) {
        uids.push_back(Unique("shuffle"));
        for (std::uint32_t c = 1; c <= kTop; ++c) {
            // Odd counters go in twice and even ones once: 15 * 2 + 15 = 45 saves a player, 225 in
            // all. The top counter, 30, is even, so its single copy has to win from wherever it
            // lands.
            for (std::uint32_t copy = 0; copy <= c % 2; ++copy)
                saves.emplace_back(p, c);
        }
    }
    // The fixed seed repeats the same list order on every run; how the threads interleave still
    // varies.
    std::shuffle(saves.begin(), saves.end(), std::mt19937(99));
    std::atomic<std::size_t> next{0};
    std::atomic<int> notAcknowledged{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            auto client = test::Client(port_);
            // next++ returns the old value, so each index goes to exactly one thread. A thread
            // stops at its first index past the end, which leaves the counter above the size by
            // one for each thread.
            for (std::size_t i = next++; i < saves.size(); i = next++) {
                const auto [p, c] = saves[i];
                // The second argument of Record follows from the counter, 30 * 7 = 210 at the top,
                // so the final check covers the content along with the counter.
                const auto reply = test::ToReply(
                    client.Post("/runner/save.php",
                                test::SaveFields(kSalt, uids[p], Record(c, static_cast<int>(c) * 7))));
                if (reply.err != 0) ++notAcknowledged;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(notAcknowledged, 0);
    for (const auto& uid : uids)
        EXPECT_EQ(Load(uid).data, Record(kTop, static_cast<int>(kTop) * 7));
}

TEST_P(Endpoints, RaceRecordsGoToOtherPlayersOfTheSameTrack) {
    // A track of the tests' own: every record is replayed on it before it is stored.
    const int race = test::RaceTracks::Get().track;
    const std::string me = Unique("me");
    const std::string rival = Unique("rival");
    RaceRecord ann;
    ann.roleName = "Ann";
    ann.inputs = {{10, VirtualInputType::Left}, {12, VirtualInputType::Sprint}};
    ann.time = test::RaceTracks::Get().FinishFrame(ann);
    const std::string record = ann.ToText();
    const std::string annFrames = std::to_string(ann.time);
    RaceRecord mine;
    mine.time = test::RaceTracks::Get().FinishFrame(mine);
    auto reply = Post(port_, "/runner/record.php",
                      {{"action", "save"},
                       {"uid", rival},
                       {"race", std::to_string(race)},
                       {"data", record},
                       {"frames", annFrames}});
    ASSERT_EQ(reply.err, 0) << reply.body;
    ASSERT_TRUE(reply.data.is_string());
    const std::string id = reply.data.get<std::string>();
    EXPECT_EQ(Post(port_, "/runner/record.php",
                   {{"action", "save"},
                    {"uid", me},
                    {"race", std::to_string(race)},
                    {"data", mine.ToText()},
                    {"frames", std::to_string(mine.time)}})
                  .err,
              0);

    reply = Post(port_, "/runner/record.php", {{"uid", me}, {"race", std::to_string(race)}});
    ASSERT_EQ(reply.err, 0) << reply.body;
    ASSERT_TRUE(reply.data.is_array());
    ASSERT_EQ(reply.data.size(), 1u) << "my own run is not an opponent";
    const auto& got = reply.data[0];
    EXPECT_EQ(got["id"], std::stoll(id));
    EXPECT_EQ(got["race"], race);
    EXPECT_EQ(got["uid"], rival);
    EXPECT_EQ(got["data"], record);
    EXPECT_EQ(got["frames"], annFrames) << "frames is text on the wire";
    EXPECT_TRUE(
        std::regex_match(got["pubtime"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));

    // A player without an id is "anonymous" and sees both runs.
    reply = Post(port_, "/runner/record.php", {{"uid", ""}, {"race", std::to_string(race)}});
    EXPECT_EQ(reply.data.size(), 2u);
    reply = Post(port_, "/runner/record.php", {{"uid", me}, {"race", std::to_string(race + 1)}});
    EXPECT_EQ(reply.err, 0);
    EXPECT_EQ(reply.data, nlohmann::json::array());
}

TEST_P(Endpoints, BadRaceRecordsAreRefusedAndStoreNothing) {
    const int race = test::UniqueRace();
    const std::string r = std::to_string(race);
    // The first four each leave out one required field of a save. Then come numbers out of form or
    // range, data the run parser refuses, an unknown action, and lookups with race or uid missing
    // or race not a number. Leaving uid out is refused, although an empty uid passes as anonymous
    // in the test above.
    const std::vector<httplib::Params> bad = {
        {{"action", "save"}, {"race", r}, {"data", "{}"}, {"frames", "1"}},
        {{"action", "save"}, {"uid", "u"}, {"data", "{}"}, {"frames", "1"}},
        {{"action", "save"}, {"uid", "u"}, {"race", r}, {"frames", "1"}},
        {{"action", "save"}, {"uid", "u"}, {"race", r}, {"data", "{}"}},
        {{"action", "save"}, {"uid", "u"}, {"race", "3.5"}, {"data", "{}"}, {"frames", "1"}},
        {{"action", "save"}, {"uid", "u"}, {"race", r}, {"data", "{}"}, {"frames", "-1"}},
        {{"action", "save"}, {"uid", "u"}, {"race", r}, {"data", "{}"}, {"frames", "12 "}},
        {{"action", "save"}, {"uid", "u"}, {"race", r}, {"data", "{}"}, {"frames", "99999999999"}},
        {{"action", "save"}, {"uid", "u"}, {"race", r}, {"data", "[]"}, {"frames", "1"}},
        {{"action", "save"},
         {"uid", "u"},
         {"race", r},
         {"data", R"({"inputs":[{"frame":1,"input":9}]})"},
         {"frames", "1"}},
        {{"action", "delete"}, {"uid", "u"}, {"race", r}},
        {{"uid", "u"}},
        {{"race", r}},
        {{"uid", "u"}, {"race", "x"}},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const auto reply = Post(port_, "/runner/record.php", bad[i]);
        EXPECT_EQ(reply.status, 400) << "case " << i;
        EXPECT_EQ(reply.err, 400) << "case " << i << ": " << reply.body;
    }
    // Asked as anonymous and not as "u": a player's own runs are left out of the answer, so asking
    // as "u" would hide a run that had been stored after all.
    EXPECT_EQ(Post(port_, "/runner/record.php", {{"uid", "anonymous"}, {"race", r}}).data,
              nlohmann::json::array());
}

INSTANTIATE_TEST_SUITE_P(Backends, Endpoints, testing::ValuesIn(test::kBackends), test::BackendName);

}  // namespace
}  // namespace runner::server
