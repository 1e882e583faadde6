/*
 * Tests four parts of the server in isolation: the request limiter, the choice of race opponents,
 * the metrics text and the clock's formatting. Times and durations are passed in as arguments, so
 * nothing sleeps and the expected results are exact. Only the clock keeps state between calls that
 * does not belong to an object.
 */
#include <gtest/gtest.h>

#include <regex>

#include "server/Metrics.h"
#include "server/OpponentPicker.h"
#include "server/RateLimiter.h"
#include "server/ServerClock.h"

namespace runner::server {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, AllowsABurstThenTheRatePerClient) {
    // Ten tokens a second with room for three, so an empty bucket gains one token every 100 ms.
    RateLimiter limiter(10, 3);
    const auto t0 = RateLimiter::Clock::time_point{} + 100s;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("10.0.0.1", t0));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.Allow("10.0.0.2", t0)) << "another client has its own bucket";
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 50ms)) << "half a token is not a request";
    // The refused try at 50 ms must cost nothing: the half token gained by then and the half
    // gained since make up the one spent here.
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + 100ms));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 100ms));
    // A long pause refills up to the burst, not beyond.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + 60s));
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + 60s));
}

TEST(RateLimiter, ForgetsQuietClientsButNotBusyOnes) {
    RateLimiter limiter(1, 1);
    const auto t0 = RateLimiter::Clock::time_point{} + 100s;
    EXPECT_TRUE(limiter.Allow("busy", t0 + 10s));
    // Enough quiet clients to make the shards prune.
    for (int i = 0; i < 100000; ++i)
        limiter.Allow("quiet" + std::to_string(i), t0);
    EXPECT_GT(limiter.ClientCount(), 90000u) << "clients that just spent their token are kept";
    // Ten seconds on, a quiet client's bucket is full again and so equals a new one; forgetting it
    // changes no answer. The bucket of "busy" is still empty and has to survive. Without pruning
    // the count would be 200,001.
    for (int i = 0; i < 100000; ++i)
        limiter.Allow("later" + std::to_string(i), t0 + 10s);
    EXPECT_LT(limiter.ClientCount(), 110000u) << "the quiet clients are forgotten";
    EXPECT_FALSE(limiter.Allow("busy", t0 + 10s)) << "pruning must not hand out a fresh bucket";
    EXPECT_TRUE(RateLimiter(0, 0).Allow("anyone", t0)) << "rate 0 is off";
}

RaceRecordRow Row(std::int64_t id, const char* uid, std::int32_t frames) {
    RaceRecordRow row;
    row.id = id;
    row.uid = uid;
    row.frames = frames;
    return row;
}

// Keeps the order, so the tests check the ranking as well as the choice.
std::vector<std::int64_t> Ids(const std::vector<RaceRecordRow>& rows) {
    std::vector<std::int64_t> ids;
    for (const auto& row : rows)
        ids.push_back(row.id);
    return ids;
}

TEST(OpponentPicker, TakesTheNearestTimesOfDifferentUsers) {
    // Row 2 is 100 off the best time of 2000, row 4 is 600 off and row 1 is 1000 off. A tie goes
    // to the larger id, and a user gets a second place only when nobody else is left. In the
    // one-user case rows 1 and 2 are both 10 off 20, which gives 2, then 1.
    const std::vector<RaceRecordRow> candidates = {Row(1, "a", 1000), Row(2, "b", 2100), Row(3, "a", 1990),
                                                   Row(4, "c", 2600), Row(5, "a", 2010), Row(3, "a", 1990)};
    // Nearest to 2000 are 5 (a, 10 off) and 3 (a, 10 off, older); a second
    // record of "a" gives way to "b".
    EXPECT_EQ(Ids(OpponentPicker::Pick(candidates, 2000, 2)), (std::vector<std::int64_t>{5, 2}));
    // With only one user there are still two opponents.
    EXPECT_EQ(Ids(OpponentPicker::Pick({Row(1, "a", 10), Row(2, "a", 30), Row(3, "a", 90)}, 20, 2)),
              (std::vector<std::int64_t>{2, 1}));
    // Without a best time: the most recent, of different users.
    EXPECT_EQ(Ids(OpponentPicker::Pick(candidates, std::nullopt, 2)), (std::vector<std::int64_t>{5, 4}));
    EXPECT_TRUE(OpponentPicker::Pick({}, 5, 2).empty());
    EXPECT_EQ(OpponentPicker::Pick(candidates, 2000, 1).size(), 1u);
}

TEST(Metrics, RendersCountersAndACumulativeHistogram) {
    Metrics metrics;
    // A bucket counts every request up to its bound, so the one for 0.005 s holds both the 0.3 ms
    // and the 3 ms request, while 20 s is missing from 2.5 and appears in +Inf. Bounds are
    // inclusive: 1 ms falls into 0.001. The result 777 is reported as "other".
    metrics.CountRequest(Endpoint::Save, 0, 300us);
    metrics.CountRequest(Endpoint::Save, 0, 3ms);
    metrics.CountRequest(Endpoint::Save, 403, 20s);
    metrics.CountRequest(Endpoint::Load, 777, 1ms);
    metrics.CountSave(SaveOutcome::Applied);
    metrics.CountSave(SaveOutcome::Stale);
    metrics.CountSave(SaveOutcome::Stale);
    const std::string text = metrics.Render();
    // The line feed at the end of each text keeps a value such as 2 from matching 20.
    for (const char* line : {
             "runner_requests_total{endpoint=\"save\",result=\"0\"} 2\n",
             "runner_requests_total{endpoint=\"save\",result=\"403\"} 1\n",
             "runner_requests_total{endpoint=\"load\",result=\"other\"} 1\n",
             "runner_request_duration_seconds_bucket{endpoint=\"save\",le=\"0.0005\"} 1\n",
             "runner_request_duration_seconds_bucket{endpoint=\"save\",le=\"0.005\"} 2\n",
             "runner_request_duration_seconds_bucket{endpoint=\"save\",le=\"2.5\"} 2\n",
             "runner_request_duration_seconds_bucket{endpoint=\"save\",le=\"+Inf\"} 3\n",
             "runner_request_duration_seconds_count{endpoint=\"save\"} 3\n",
             "runner_request_duration_seconds_bucket{endpoint=\"load\",le=\"0.001\"} 1\n",
             "runner_saves_total{outcome=\"applied\"} 1\n",
             "runner_saves_total{outcome=\"ignored\"} 2\n",
             "runner_saves_total{outcome=\"refused\"} 0\n",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
    }
    EXPECT_EQ(text.find("endpoint=\"now\""), std::string::npos) << "endpoints never called are left out";
    std::smatch sum;
    ASSERT_TRUE(std::regex_search(text, sum, std::regex(R"(_sum\{endpoint="save"\} ([0-9.e+-]+))")));
    EXPECT_NEAR(std::stod(sum[1]), 20.0033, 1e-6);
}

TEST(ServerClock, FormatsInTheConfiguredZone) {
    const auto epoch = std::chrono::system_clock::time_point{};
    std::string error;
    // The zone is shared state behind the static calls, so each Format depends on the last
    // UseTimeZone that was accepted.
    ASSERT_TRUE(ServerClock::UseTimeZone("UTC", error)) << error;
    EXPECT_EQ(ServerClock::Format(epoch + 86399s), "1970-01-01 23:59:59");
    ASSERT_TRUE(ServerClock::UseTimeZone("Asia/Shanghai", error)) << error;
    EXPECT_EQ(ServerClock::Format(epoch + 86399s), "1970-01-02 07:59:59");
    // POSIX counts offsets westward, so -8 means eight hours ahead of UTC.
    ASSERT_TRUE(ServerClock::UseTimeZone("CST-8", error)) << error;  // a POSIX rule
    EXPECT_EQ(ServerClock::Format(epoch), "1970-01-01 08:00:00");
    for (const char* bad : {"Mars/Olympus_Mons", "../../etc/passwd", "/etc/localtime", "UTC; rm"}) {
        EXPECT_FALSE(ServerClock::UseTimeZone(bad, error)) << bad;
    }
    EXPECT_EQ(ServerClock::Format(epoch), "1970-01-01 08:00:00") << "a refused zone changes nothing";
}

}  // namespace
}  // namespace runner::server
