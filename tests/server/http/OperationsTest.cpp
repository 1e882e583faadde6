/*
 * Checks what an operator relies on around the game endpoints: health and metrics, request ids and
 * cache headers, and rate limiting with and without a trusted proxy. The first two tests use the
 * fixture's server at port_, while the rate-limit test starts two servers of its own with a small
 * token bucket. Order matters throughout, because the metrics test expects exact totals for the
 * requests it has made and the rate-limit test counts tokens request by request.
 */
#include <regex>
#include <set>

#include "tests/server/support/RawHttp.h"
#include "tests/server/support/ServerFixture.h"

namespace runner::server {
namespace {

using test::Get;
using test::Post;
using test::Record;
using test::Unique;

class Operations : public test::ServerTest {};

TEST_P(Operations, HealthAndMetricsReportWhatHappened) {
    auto reply = Get(port_, "/healthz");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "ok\n");

    const std::string uid = Unique("metered");
    // The second save carries a lower checkID than the first, so it is ignored but still answered
    // with err 0. That is why the metrics below show two saves with result "0", yet one "applied"
    // and one "ignored".
    Save(uid, Record(4));
    Save(uid, Record(3));
    Load(uid);
    Load(Unique("nobody"));
    Get(port_, "/runner/unknown.php");

    reply = Get(port_, "/metrics");
    EXPECT_EQ(reply.status, 200);
    // A prefix test, so parameters such as a charset may follow the version.
    EXPECT_EQ(reply.headers.find("Content-Type")->second.rfind("text/plain; version=0.0.4", 0), 0u);
    // Each expected line ends in a newline, because without it a count of 1 would also match 10 or
    // 12. The totals are exact, so another save, load, health check or unknown path earlier in
    // this test would break them.
    for (const char* line :
         {"runner_requests_total{endpoint=\"save\",result=\"0\"} 2\n",
          "runner_requests_total{endpoint=\"load\",result=\"0\"} 1\n",
          "runner_requests_total{endpoint=\"load\",result=\"404\"} 1\n",
          "runner_requests_total{endpoint=\"unknown\",result=\"404\"} 1\n",
          "runner_requests_total{endpoint=\"healthz\",result=\"0\"} 1\n",
          "runner_request_duration_seconds_count{endpoint=\"save\"} 2\n",
          "runner_saves_total{outcome=\"applied\"} 1\n", "runner_saves_total{outcome=\"ignored\"} 1\n"}) {
        EXPECT_NE(reply.body.find(line), std::string::npos) << line << "in\n" << reply.body;
    }
}

TEST_P(Operations, EveryReplyCarriesItsOwnRequestIdAndIsNotCached) {
    std::set<std::string> ids;
    for (const char* path : {"/runner/now.php", "/runner/uuid.php", "/nowhere", "/healthz"}) {
        const auto reply = Get(port_, path);
        const auto id = reply.headers.find("X-Request-Id");
        // Stops the test before the iterator is dereferenced when the header is absent.
        ASSERT_NE(id, reply.headers.end()) << path;
        // regex_match has to cover the whole id: exactly 16 lowercase hex digits. A longer id that
        // merely contains such a run fails.
        EXPECT_TRUE(std::regex_match(id->second, std::regex("[0-9a-f]{16}"))) << id->second;
        ids.insert(id->second);
        EXPECT_EQ(reply.headers.find("Cache-Control")->second, "no-store") << path;
    }
    // The set drops duplicates, so four entries for four requests prove that no id was repeated,
    // the 404 reply included.
    EXPECT_EQ(ids.size(), 4u);
    // A client cannot choose the id that goes into the logs...
    auto client = test::Client(port_);
    const auto given = client.Get("/runner/now.php", {{"X-Request-Id", "forged-id"}});
    EXPECT_NE(given->get_header_value("X-Request-Id"), "forged-id");
}

TEST_P(Operations, RateLimitsApplyPerClientAndTrustOnlyConfiguredProxies) {
    ServerConfig limited = BaseConfig();
    limited.rateLimit = 0.5;  // slow refill: the test never earns a token back
    // The bucket holds three tokens: the "Expect" request takes one and the two GETs below take
    // the others, so the following GET is refused. Were the first request charged twice, the
    // second GET would already get 429.
    limited.rateBurst = 3;
    const auto server = Start(limited);
    // A request that waits for "100 Continue" is admitted twice but pays once.
    const auto expect = test::SendRaw(
        server->port(),
        "POST /runner/ver.php HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 9\r\n\r\nver=1.2.0");
    // Searched for anywhere in the text, since an interim "100 Continue" may stand ahead of the
    // final reply.
    EXPECT_NE(expect.text.find("{\"err\":0,"), std::string::npos) << expect.text;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Get(server->port(), "/runner/now.php").status, 200) << i;
    auto reply = Get(server->port(), "/runner/uuid.php");
    EXPECT_EQ(reply.status, 429);
    EXPECT_EQ(reply.err, 429);
    EXPECT_EQ(reply.headers.find("Retry-After")->second, "1");
    EXPECT_EQ(Get(server->port(), "/healthz").status, 200) << "health checks are never limited";
    // Without trust, X-Forwarded-For changes nothing: the client is still 127.0.0.1.
    auto client = test::Client(server->port());
    EXPECT_EQ(client.Get("/runner/now.php", {{"X-Forwarded-For", "198.51.100.9"}})->status, 429);

    // Behind a trusted proxy each forwarded client has its own bucket, and the
    // proxy's request id is kept.
    limited.trustedProxies = {"127.0.0.1"};
    // A second server with full buckets, so the three requests below pass although the first
    // server has run out of tokens for 127.0.0.1.
    const auto proxied = Start(limited);
    auto viaProxy = test::Client(proxied->port());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(viaProxy.Get("/runner/now.php", {{"X-Forwarded-For", "203.0.113.1"}})->status, 200);
    }
    EXPECT_EQ(viaProxy.Get("/runner/now.php", {{"X-Forwarded-For", "203.0.113.1"}})->status, 429);
    // A client that forges an address in front of its own is still limited by its own.
    EXPECT_EQ(viaProxy.Get("/runner/now.php", {{"X-Forwarded-For", "192.0.2.77, 203.0.113.1"}})->status, 429);
    const auto other =
        viaProxy.Get("/runner/now.php", {{"X-Forwarded-For", "203.0.113.2"}, {"X-Request-Id", "edge-42.a"}});
    EXPECT_EQ(other->status, 200);
    EXPECT_EQ(other->get_header_value("X-Request-Id"), "edge-42.a");
    // The address is new again, so the reply comes from a full bucket and the test is about the id
    // alone: "a b" contains a space, while the hyphen and dot of "edge-42.a" were accepted.
    const auto unsafe =
        viaProxy.Get("/runner/now.php", {{"X-Forwarded-For", "203.0.113.3"}, {"X-Request-Id", "a b"}});
    EXPECT_NE(unsafe->get_header_value("X-Request-Id"), "a b") << "ids that are not safe to log are replaced";
}

INSTANTIATE_TEST_SUITE_P(Backends, Operations, testing::ValuesIn(test::kBackends), test::BackendName);

}  // namespace
}  // namespace runner::server
