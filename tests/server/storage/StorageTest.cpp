/*
 * Runs the same checks of the storage rules against each backend: the order of player saves,
 * unique user ids, race opponents, survival across a reopen, and failures to connect. The fixture
 * picks a database for the test parameter and opens it in SetUp; the tests then call the storage
 * directly, through small helpers that fill in the fields they don't care about. One test puts
 * GameService on top of the same storage to check how it reacts to ids that are taken. Rows are
 * kept apart by random ids and track numbers rather than by cleaning up, since nothing here
 * deletes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "server/GameService.h"
#include "server/Storage.h"
#include "server/StorageError.h"
#include "tests/server/support/Backends.h"

namespace runner::server {
namespace {

using test::Unique;

// Opens the backend of the test's parameter on a fresh SQLite file or the
// shared PostgreSQL test database.
class StorageTest : public testing::TestWithParam<const char*> {
  protected:
    // An empty URL means the backend is unavailable. The skip returns at once, so storage_ stays
    // null, and GoogleTest then doesn't run the test body that would use it.
    void SetUp() override {
        url_ = test::DatabaseFor(GetParam(), dir_);
        if (url_.empty()) GTEST_SKIP() << test::kNoPostgres;
        storage_ = Open();
    }

    // Parses url_ afresh on each call, so a test can drop storage_ and call this again to get a
    // new handle on the same database. The parse result is dereferenced unchecked, so url_ must be
    // valid.
    std::unique_ptr<Storage> Open() {
        std::string error;
        StorageOptions options{*DatabaseUrl::Parse(url_, error), 8, 5000};
        return Storage::Open(options);
    }

    // The last field is the same for each save, so only the counter can decide between Applied,
    // Stale and TooFarAhead.
    SaveOutcome Save(const std::string& uid, std::uint32_t checkId, const std::string& data) {
        return storage_->SavePlayer(PlayerSave{uid, checkId, data, 1});
    }

    // Equal arguments give equal records, which lets a test rebuild the expected data later. The
    // uid goes into the JSON unescaped, so pass one without quotes or backslashes.
    NewRaceRecord Race(int race, const std::string& uid, int frames) {
        NewRaceRecord record;
        record.race = race;
        record.uid = uid;
        record.frames = frames;
        record.data = R"({"roleName":")" + uid + R"(","time":)" + std::to_string(frames) + "}";
        record.pubtime = "2024-02-29 23:59:59";
        record.createdAtMs = 1;
        return record;
    }

    // Declared before storage_ and so destroyed after it: the handle on the SQLite file is gone
    // before its folder's object is.
    test::TempDir dir_;
    std::string url_;
    std::unique_ptr<Storage> storage_;
};

TEST_P(StorageTest, SavesAreOrderedByTheirCounter) {
    const std::string uid = Unique("order");
    EXPECT_EQ(storage_->LoadPlayer(uid), std::nullopt);
    EXPECT_EQ(Save(uid, 2, "two"), SaveOutcome::Applied);
    EXPECT_EQ(storage_->LoadPlayer(uid), "two");
    EXPECT_EQ(Save(uid, 2, "two, newer"), SaveOutcome::Applied) << "an equal counter is applied";
    EXPECT_EQ(Save(uid, 1, "one"), SaveOutcome::Stale);
    // The stored counter is 2, so 1'000'003 is 1'000'001 ahead, one over the limit. Further down,
    // 1'000'002 is exactly 1'000'000 ahead and still passes.
    EXPECT_EQ(Save(uid, 1'000'003, "far"), SaveOutcome::TooFarAhead);
    EXPECT_EQ(storage_->LoadPlayer(uid), "two, newer");
    EXPECT_EQ(Save(uid, 1'000'002, "just within"), SaveOutcome::Applied);
    EXPECT_EQ(storage_->LoadPlayer(uid), "just within");

    const std::string fresh = Unique("fresh");
    // A player without a record counts as being at 0, so the first save has the same limit and
    // 1'000'001 is one too many.
    EXPECT_EQ(Save(fresh, 1'000'001, "forged"), SaveOutcome::TooFarAhead);
    EXPECT_EQ(storage_->LoadPlayer(fresh), std::nullopt) << "a refused save stores nothing";

    // Past 2^31 in steps the rule allows: a counter column of 32 signed bits
    // would fail here.
    const std::string high = Unique("high");
    std::uint32_t counter = 0;
    // Each step is the largest the rule allows. After 2148 of them the counter is 2'148'000'000,
    // just above 2^31 = 2'147'483'648.
    while (counter < 2'148'000'000u) {
        counter += 1'000'000;
        ASSERT_EQ(Save(high, counter, "step"), SaveOutcome::Applied) << counter;
    }
    EXPECT_EQ(Save(high, counter + 1, "above 2^31"), SaveOutcome::Applied);
    EXPECT_EQ(Save(high, counter, "below"), SaveOutcome::Stale);
    EXPECT_EQ(storage_->LoadPlayer(high), "above 2^31");
}

// Random saves against a model of the rule: after every step the stored text
// is the model's, and each outcome is the model's.
TEST_P(StorageTest, RandomSavesMatchAModelOfTheRule) {
    // The fixed seed repeats the same steps on each run, so a failing step number can be
    // reproduced; only the ids differ.
    std::mt19937 random(20240229);
    for (int player = 0; player < 4; ++player) {
        const std::string uid = Unique("model");
        std::optional<std::pair<std::uint32_t, std::string>> model;
        for (int step = 0; step < 60; ++step) {
            const std::uint32_t base = model ? model->first : 0;
            std::uint32_t counter = 0;
            switch (random() % 5) {
                case 0:
                    counter = base;
                    break;  // same counter again
                case 1:
                    // The guard keeps the unsigned subtraction from wrapping: base 4 gives 3, 2 or
                    // 1, while a base of 3 or less gives 0. With base 0 that is an equal counter,
                    // not a stale one.
                    counter = base > 3 ? base - 1 - random() % 3 : 0;
                    break;  // stale
                case 2:
                    counter = base + 1'000'001 + random() % 5;
                    break;  // too far
                default:
                    counter = base + 1 + random() % 3;
                    break;  // ahead
            }
            const std::string text = "p" + std::to_string(player) + "s" + std::to_string(step);
            // Stale has to be tested first because the difference is unsigned: counter 2 against
            // base 5 would give 4'294'967'293 and pass for too far ahead.
            const SaveOutcome expected = counter < base                ? SaveOutcome::Stale
                                         : counter - base > 1'000'000u ? SaveOutcome::TooFarAhead
                                                                       : SaveOutcome::Applied;
            ASSERT_EQ(Save(uid, counter, text), expected) << "step " << step << " counter " << counter;
            // Refused saves leave the model alone, so the load that follows also proves that they
            // changed nothing in the database.
            if (expected == SaveOutcome::Applied) model = std::make_pair(counter, text);
            ASSERT_EQ(storage_->LoadPlayer(uid), model ? std::optional(model->second) : std::nullopt)
                << "step " << step;
        }
    }
}

// Shuffled, duplicated and stale saves from many threads at once: the stored
// record is always the one with the highest counter.
TEST_P(StorageTest, ConcurrentShuffledSavesKeepTheHighestCounter) {
    constexpr int kPlayers = 6;
    constexpr std::uint32_t kCounters = 40;
    std::vector<std::string> uids;
    std::vector<std::pair<int, std::uint32_t>> saves;  // (player, counter)
    for (int p = 0; p < kPlayers; ++p) {
        uids.push_back(Unique("storm"));
        for (std::uint32_t c = 1; c <= kCounters; ++c) {
            // Makes one to three copies: counter 3 gets one, 1 gets two, 2 gets three. That is 80
            // saves per player and 480 in all.
            for (std::uint32_t copy = 0; copy < 1 + c % 3; ++copy)
                saves.emplace_back(p, c);
        }
    }
    std::shuffle(saves.begin(), saves.end(), std::mt19937(7));
    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            // The atomic increment hands each index to exactly one thread. The vector is only read
            // from here on, so it needs no lock.
            for (std::size_t i = next++; i < saves.size(); i = next++) {
                const auto [p, c] = saves[i];
                try {
                    // The text depends only on player and counter, so it doesn't matter which copy
                    // of a duplicate is stored last.
                    const SaveOutcome outcome = Save(uids[p], c, uids[p] + "#" + std::to_string(c));
                    // Applied and Stale both depend on timing and are fine. Counters stop at 40,
                    // so TooFarAhead can't be right in any order.
                    if (outcome == SaveOutcome::TooFarAhead) ++failures;
                } catch (const StorageError&) {
                    // Counted rather than passed on, because an exception that leaves a thread
                    // function ends the whole process.
                    ++failures;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    for (const auto& uid : uids)
        EXPECT_EQ(storage_->LoadPlayer(uid), uid + "#" + std::to_string(kCounters));
}

TEST_P(StorageTest, TextIsStoredVerbatimWhateverItHolds) {
    const std::string uid = Unique("x'); DROP TABLE players; --");
    // A raw string, so the backslashes arrive as written. It mixes quotes, SQL wildcards,
    // placeholder spellings of both backends and non-ASCII text, and must come back byte for byte.
    const std::string data =
        R"({"checkID":1,"s":"'; DELETE FROM players WHERE ''='"," \\ % _ ?1 $1":"你好"})";
    EXPECT_EQ(Save(uid, 1, data), SaveOutcome::Applied);
    EXPECT_EQ(storage_->LoadPlayer(uid), data);
    // A lookup by pattern would let "%" match the row saved just above.
    EXPECT_EQ(storage_->LoadPlayer("%"), std::nullopt) << "no pattern matching on ids";
    EXPECT_TRUE(storage_->RegisterUserId(Unique("' OR '1'='1"), 1));
}

TEST_P(StorageTest, IssuedIdsAreNeverIssuedTwice) {
    const std::string id = Unique("id");
    EXPECT_TRUE(storage_->RegisterUserId(id, 1));
    EXPECT_FALSE(storage_->RegisterUserId(id, 2));
    const std::string taken = Unique("player");
    // This id was never registered, only saved under, so the refusal below has to come from the
    // player records.
    Save(taken, 1, "{}");
    EXPECT_FALSE(storage_->RegisterUserId(taken, 3)) << "an id that already names a record is not new";

    // Concurrent registration of one id: exactly one wins.
    const std::string contested = Unique("contested");
    std::atomic<int> wins{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] { wins += storage_->RegisterUserId(contested, 4) ? 1 : 0; });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wins, 1);
}

TEST_P(StorageTest, DataSurvivesReopeningAndTheSchemaIsMigratedOnce) {
    const std::string uid = Unique("durable");
    const std::string id = Unique("issued");
    Save(uid, 3, "kept");
    storage_->RegisterUserId(id, 1);
    const int race = test::UniqueRace();
    const std::int64_t recordId = storage_->AddRaceRecord(Race(race, uid, 500));
    // Released first, because assigning Open() directly would open the second handle while the
    // first was still alive.
    storage_.reset();
    storage_ = Open();  // migrations run again and find nothing to do
    EXPECT_EQ(storage_->LoadPlayer(uid), "kept");
    EXPECT_FALSE(storage_->RegisterUserId(id, 2));
    // This user has no run on the track, so the latest runs are returned; the limit is 2 but only
    // one exists.
    const auto rows = storage_->FindOpponents(race, "someone-else", 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, recordId);
    EXPECT_EQ(rows[0].uid, uid);
    EXPECT_EQ(rows[0].frames, 500);
    EXPECT_EQ(rows[0].pubtime, "2024-02-29 23:59:59");
    EXPECT_EQ(rows[0].data, Race(race, uid, 500).data);
    EXPECT_NO_THROW(storage_->Ping());
}

TEST_P(StorageTest, OpponentsAreOtherUsersNearestToTheOwnBestOrTheLatest) {
    const int race = test::UniqueRace();
    const std::string me = Unique("me");
    const std::string a = Unique("a");
    const std::string b = Unique("b");
    const std::string c = Unique("c");
    EXPECT_TRUE(storage_->FindOpponents(race, me, 2).empty());

    // All records carry the same pubtime and createdAtMs, so "latest" can only follow the order of
    // these insertions.
    const auto idA1 = storage_->AddRaceRecord(Race(race, a, 1500));
    const auto idB = storage_->AddRaceRecord(Race(race, b, 3000));
    const auto idC = storage_->AddRaceRecord(Race(race, c, 2200));
    const auto idA2 = storage_->AddRaceRecord(Race(race, a, 2050));
    // At 2000 frames this run would be both the newest and an exact match for my best below, so it
    // would show up at once if tracks were mixed.
    storage_->AddRaceRecord(Race(race + 1, b, 2000));  // another track
    EXPECT_LT(idA1, idB);
    EXPECT_LT(idC, idA2);

    // No run of my own yet: the latest, of different users.
    auto rows = storage_->FindOpponents(race, me, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, idA2);
    EXPECT_EQ(rows[1].id, idC);

    // My best is 2000 (the slower run of mine does not count): a's 2050 and
    // c's 2200 are nearest; my own runs never come back.
    storage_->AddRaceRecord(Race(race, me, 2600));
    storage_->AddRaceRecord(Race(race, me, 2000));
    // Distances from 2000 are 50 (a's 2050), 200 (c), 500 (a's 1500) and 1000 (b). Measured from
    // 2600, c and b would be nearest instead, so the check tells the two apart.
    rows = storage_->FindOpponents(race, me, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, idA2);
    EXPECT_EQ(rows[1].id, idC);
    for (const auto& row : rows) {
        EXPECT_NE(row.uid, me);
        EXPECT_EQ(row.race, race);
    }
    // Both of a's runs are among the four: a user can appear twice when the limit leaves room. The
    // six further down are these plus my two.
    EXPECT_EQ(storage_->FindOpponents(race, me, 5).size(), 4u) << "only the other users' four runs";
    // "anonymous" excludes nobody.
    EXPECT_EQ(storage_->FindOpponents(race, "anonymous", 10).size(), 6u);
}

TEST_P(StorageTest, AnUnreachableDatabaseIsAStorageError) {
    std::string error;
    // Converted to std::string because the parameter is a const char*, and == would compare
    // pointers.
    if (std::string(GetParam()) == "sqlite") {
        const std::string path = dir_.File("no-such-folder/x.db");
        EXPECT_THROW(Storage::Open({*DatabaseUrl::Parse("sqlite:" + path, error), 1, 100}), StorageError);
    } else {
        EXPECT_THROW(Storage::Open({*DatabaseUrl::Parse(
                                        "postgresql://nobody@127.0.0.1:1/none?connect_timeout=2", error),
                                    1, 100}),
                     StorageError);
    }
}

// uuid.php against the real storage with a random source that repeats
// itself: a taken id is never handed out again; the service draws anew.
TEST_P(StorageTest, TheIdServiceDrawsAgainWhenAnIdIsTaken) {
    // Seeded at random, unlike the model test: the ids stay in the shared database, so fixed draws
    // would already be taken on a second run.
    std::mt19937_64 random(std::random_device{}());
    const std::uint64_t x = random();
    const std::uint64_t y = random();
    std::vector<std::uint64_t> draws = {x, x, y};
    std::size_t next = 0;
    Metrics metrics;
    GameService::Settings settings{"TestSalt0001", *VersionText::Parse("0"), "", ""};
    const GameService service(settings, *storage_, metrics,
                              UserIdGenerator([&] { return draws[std::min(next++, draws.size() - 1)]; }));
    // Generators with a constant source give the expected spelling of x and y without the test
    // having to know the id format.
    const UserIdGenerator spell([&] { return x; });
    const UserIdGenerator spellY([&] { return y; });

    auto reply = service.NewUserId();
    EXPECT_EQ(reply.err(), 0);
    EXPECT_EQ(reply.body(), R"({"err":0,"data":")" + spell.Next() + R"("})");
    reply = service.NewUserId();
    EXPECT_EQ(reply.body(), R"({"err":0,"data":")" + spellY.Next() + R"("})") << "x was taken, so y";
    // One draw for the first id, then x again and y for the second.
    EXPECT_EQ(next, 3u);

    // A source stuck on taken ids gives up with an error the game shows,
    // rather than issuing one twice or looping for ever.
    next = 0;
    // y was issued above, so each attempt now fails, and next ends up as the number of attempts
    // made.
    draws = {y};
    reply = service.NewUserId();
    EXPECT_EQ(reply.status(), 503);
    EXPECT_EQ(reply.err(), 503);
    EXPECT_EQ(next, static_cast<std::size_t>(GameService::kIdAttempts));
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, testing::ValuesIn(test::kBackends), test::BackendName);

}  // namespace
}  // namespace runner::server
