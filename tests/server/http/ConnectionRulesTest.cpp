/*
 * Talks to a running server over plain sockets to check how it treats connections, whatever the
 * endpoints answer. The first two tests use the fixture's server on port_; the others start their
 * own with a changed config, so limits and counters are theirs alone. A test sends raw text, reads
 * the replies one at a time with ReadReply and asks WaitClosed whether the server hung up, where a
 * negative count means the connection is still open.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/support/RawHttp.h"
#include "tests/server/support/ServerFixture.h"

namespace runner::server {
namespace {

using namespace std::chrono_literals;
using test::RawConnection;
using test::SendRaw;

constexpr const char* kNow = "GET /runner/now.php HTTP/1.1\r\nHost: x\r\n\r\n";

// How the server treats connections: framing it refuses, deadlines, caps and
// keep-alive. The storage behind does not matter here.
class ConnectionRules : public test::ServerTest {};

TEST_P(ConnectionRules, AmbiguousFramingAndMalformedHeadersAreRefusedAndTheConnectionEnds) {
    // Each is followed by a request that must never be served: were the server
    // to frame the first one differently from a proxy in front, that second
    // request would be smuggled past the proxy.
    const std::string smuggled = "GET /runner/uuid.php HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
    // In the first head the two framings disagree: by length the body is nine bytes and runs into
    // "uid=", by chunks it ends after five. In the second both give five bytes, and it is refused
    // all the same. Then come an unsupported and a repeated coding, chunking in HTTP/1.0, a list
    // as length, and broken header or request lines. The NUL is added as a std::string because a
    // literal would be cut off there.
    const std::vector<std::string> heads = {
        "POST /runner/load.php HTTP/1.1\r\nHost: x\r\n" + form +
            "Content-Length: 9\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\nuid=a",
        "POST /runner/load.php HTTP/1.1\r\nHost: x\r\n" + form +
            "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n",
        "POST /runner/load.php HTTP/1.1\r\nHost: x\r\n" + form + "Transfer-Encoding: gzip, chunked\r\n\r\n",
        "POST /runner/load.php HTTP/1.1\r\nHost: x\r\n" + form +
            "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
        "POST /runner/load.php HTTP/1.0\r\nHost: x\r\n" + form +
            "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
        "POST /runner/load.php HTTP/1.1\r\nHost: x\r\n" + form + "Content-Length: 5,5\r\n\r\nuid=a",
        "GET /runner/now.php HTTP/1.1\r\nHost: x\r\nX-Folded: a\r\n b\r\n\r\n",
        "GET /runner/now.php HTTP/1.1\r\nHost: x\r\n\tX-Folded: a\r\n\r\n",
        "GET /runner/now.php HTTP/1.1\r\nHost: x\r\nno colon here\r\n\r\n",
        "GET /runner/now.php HTTP/1.1\r\nHost: x\r\nContent-Length : 0\r\n\r\n",
        "GET /runner/now.php HTTP/1.1\r\nHost: x\nX-Bare-Line-Feed: 1\r\n\r\n",
        "GET /runner/now.php HTTP/1.1\r\nHost: x\r\nX-Nul: a" + std::string(1, '\0') + "b\r\n\r\n",
        "GET  /runner/now.php HTTP/1.1\r\nHost: x\r\n\r\n",
    };
    for (const std::string& head : heads) {
        // Everything the server sends is collected, because a second reply could only show up
        // after the first.
        const auto reply = SendRaw(port_, head + smuggled, 1500ms, /*everything=*/true);
        // rfind at position 0 is a prefix test. The search for a second status line then starts at
        // 1 to step over this one.
        EXPECT_EQ(reply.text.rfind("HTTP/1.1 400", 0), 0u) << head << "\n->\n" << reply.text;
        EXPECT_EQ(reply.text.find("HTTP/1.1", 1), std::string::npos) << "one reply only:\n" << reply.text;
        EXPECT_NE(reply.text.find("Connection: close"), std::string::npos) << reply.text;
        EXPECT_TRUE(reply.closedByServer) << head;
    }
    EXPECT_EQ(test::Get(port_, "/runner/uuid.php").err, 0) << "the server goes on serving";
}

TEST_P(ConnectionRules, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
    const std::string uid = test::Unique("pipe");
    const std::string body = "uid=" + uid;
    // Content-Length is computed from the body itself; one byte off would shift where the next
    // request on the connection begins.
    const std::string load =
        "POST /runner/load.php HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    RawConnection connection(port_);
    ASSERT_TRUE(connection.connected());
    // Extra blank lines between requests are allowed. A request refused at
    // its head (an unknown path) is answered once, and the next one follows.
    ASSERT_TRUE(connection.Send(std::string(kNow) + load + "\r\n" +
                                "GET /runner/nothing.php HTTP/1.1\r\nHost: x\r\n\r\n" +
                                "GET /runner/video.php HTTP/1.1\r\nHost: x\r\n\r\n"));
    // One ReadReply for each request, in the order sent: now, load, the unknown path, video.
    EXPECT_NE(connection.ReadReply().find("text/plain"), std::string::npos);
    EXPECT_NE(connection.ReadReply().find("{\"err\":404,\"data\":\"no record"), std::string::npos);
    EXPECT_NE(connection.ReadReply().find("{\"err\":404,\"data\":\"unknown path\"}"), std::string::npos);
    EXPECT_NE(connection.ReadReply().find("\"data\":\"https://example.com/ad.mp4\""), std::string::npos);
    ASSERT_TRUE(connection.Send(kNow));
    EXPECT_EQ(connection.ReadReply().rfind("HTTP/1.1 200", 0), 0u) << "the connection is still open";
}

TEST_P(ConnectionRules, AHeadHasOneDeadlineThatTricklingBytesDoNotMove) {
    ServerConfig config = BaseConfig();
    config.headTimeout = 1;
    const auto server = Start(config);
    RawConnection slow(server->port());
    ASSERT_TRUE(slow.connected());
    // These 147 bytes at 50 ms each would take about seven seconds, so the deadline of one second
    // passes in the middle of the X-Slow header.
    const std::string head = "GET /runner/now.php HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(100, 'a');
    const auto started = std::chrono::steady_clock::now();
    // A byte every 50 ms: far more often than any timeout between reads.
    for (const char c : head) {
        // WaitClosed is the pause between bytes as well as the check. The loop ends once the
        // server has hung up or a send fails.
        if (!slow.Send(std::string(1, c)) || slow.WaitClosed(50ms).count() >= 0) break;
    }
    const auto reply = slow.ReadReply(3000ms);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(reply.rfind("HTTP/1.1 408", 0), 0u) << reply;
    // Less than the full second, since the connection was made before the clock was read.
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 2500ms) << "the trickle did not extend the deadline";
    EXPECT_GE(slow.WaitClosed(3000ms).count(), 0);
    // The server was started for this test, so the counter stands at exactly one.
    EXPECT_NE(test::Get(server->port(), "/metrics")
                  .body.find("runner_connections_closed_total{reason=\"head_timeout\"} 1"),
              std::string::npos);
}

TEST_P(ConnectionRules, IdleConnectionsAreClosedAfterTheKeepAliveTimeout) {
    ServerConfig config = BaseConfig();
    config.idleTimeout = 0.5;
    const auto server = Start(config);
    // One connection never sends a byte and the other has had an answer; the same timeout has to
    // end both.
    RawConnection never(server->port());
    RawConnection served(server->port());
    ASSERT_TRUE(served.Send(kNow));
    EXPECT_EQ(served.ReadReply().rfind("HTTP/1.1 200", 0), 0u);
    for (RawConnection* connection : {&never, &served}) {
        const auto after = connection->WaitClosed(3000ms);
        EXPECT_GE(after.count(), 0) << "closed";
        EXPECT_LT(after, 1500ms);
    }
}

TEST_P(ConnectionRules, AtTheCapTheLongestIdleConnectionMakesRoom) {
    struct Case {
        const char* name;
        std::size_t total;
        std::size_t perClient;
        std::vector<const char*> sources;  // of the first three connections; the fourth is from the last
    };
    // In each case one cap is 3 and the other 100, out of reach, so only one rule can act. The
    // newcomer comes from the last source: in the first case that address already holds three
    // connections, in the second it holds one and the total is what is full.
    for (const Case& c : {Case{"per client", 100, 3, {"127.0.0.1", "127.0.0.1", "127.0.0.1"}},
                          Case{"in total", 3, 100, {"127.0.0.2", "127.0.0.3", "127.0.0.4"}}}) {
        SCOPED_TRACE(c.name);
        ServerConfig config = BaseConfig();
        config.maxConnections = c.total;
        config.maxConnectionsPerClient = c.perClient;
        const auto server = Start(config);
        std::vector<std::unique_ptr<RawConnection>> open;
        for (const char* source : c.sources) {
            open.push_back(std::make_unique<RawConnection>(server->port(), source));
            ASSERT_TRUE(open.back()->Send(kNow));
            ASSERT_EQ(open.back()->ReadReply().rfind("HTTP/1.1 200", 0), 0u);
            std::this_thread::sleep_for(20ms);  // idle since different times
        }
        // The second one is made busy again, so the first stays the longest idle.
        ASSERT_TRUE(open[1]->Send(kNow));
        ASSERT_EQ(open[1]->ReadReply().rfind("HTTP/1.1 200", 0), 0u);
        // From longest to shortest idle the order is now 0, 2, 1. The fourth connection goes over
        // the cap, so 0 has to give way.
        RawConnection newcomer(server->port(), c.sources.back());
        ASSERT_TRUE(newcomer.Send(kNow));
        EXPECT_EQ(newcomer.ReadReply().rfind("HTTP/1.1 200", 0), 0u) << "the new connection is served";
        EXPECT_GE(open[0]->WaitClosed(2000ms).count(), 0) << "the longest idle one was closed";
        for (std::size_t i = 1; i < open.size(); ++i) {
            ASSERT_TRUE(open[i]->Send(kNow));
            EXPECT_EQ(open[i]->ReadReply().rfind("HTTP/1.1 200", 0), 0u) << "connection " << i << " stays";
        }
    }
}

TEST_P(ConnectionRules, AtTheCapWithNothingIdleTheNewConnectionIsTurnedAway) {
    ServerConfig config = BaseConfig();
    config.maxConnectionsPerClient = 2;
    const auto server = Start(config);
    // Both are in the middle of a request head: busy, not idle.
    RawConnection first(server->port());
    RawConnection second(server->port());
    ASSERT_TRUE(first.Send("GET /runner/now.php HTTP/1.1\r\n"));
    ASSERT_TRUE(second.Send("GET /runner/now.php HTTP/1.1\r\n"));
    // Gives the server time to accept both and see their unfinished heads before the third
    // arrives.
    std::this_thread::sleep_for(100ms);
    RawConnection third(server->port());
    // The result is not checked, because the server may already have hung up.
    third.Send(kNow);
    EXPECT_GE(third.WaitClosed(2000ms).count(), 0);
    EXPECT_EQ(third.ReadReply(100ms), "") << "closed without a reply";
    // Completes the head left open above, which only works if the server kept the part it had
    // read.
    ASSERT_TRUE(first.Send("Host: x\r\n\r\n"));
    EXPECT_EQ(first.ReadReply().rfind("HTTP/1.1 200", 0), 0u) << "the busy ones were kept";
    // From another address there is room.
    RawConnection other(server->port(), "127.0.0.9");
    ASSERT_TRUE(other.Send(kNow));
    EXPECT_EQ(other.ReadReply().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_P(ConnectionRules, ARateLimitedClientKeepsItsConnectionAndIsToldWhenToRetry) {
    ServerConfig config = BaseConfig();
    // One token to start with and the next only after two seconds, so the three repeats sent right
    // after the first answer find the bucket empty.
    config.rateLimit = 0.5;
    config.rateBurst = 1;
    const auto server = Start(config);
    RawConnection connection(server->port());
    // The request needs a body for this test: if a refusal left it unread, "ver=1.2.0" would be
    // taken for the start of the next request.
    const std::string body = "ver=1.2.0&channel=ios";
    const std::string ver =
        "POST /runner/ver.php HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    ASSERT_TRUE(connection.Send(ver));
    EXPECT_NE(connection.ReadReply().find("{\"err\":0,"), std::string::npos);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(connection.Send(ver));
        const std::string reply = connection.ReadReply();
        EXPECT_EQ(reply.rfind("HTTP/1.1 429", 0), 0u) << reply;
        EXPECT_NE(reply.find("Retry-After: 1\r\n"), std::string::npos) << reply;
        EXPECT_EQ(reply.find("Connection: close"), std::string::npos) << reply;
        EXPECT_NE(reply.find("{\"err\":429,"), std::string::npos) << reply;
        EXPECT_FALSE(connection.closed()) << "the refused body was read past, not taken for a request";
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ConnectionRules, testing::Values("sqlite"), test::BackendName);

}  // namespace
}  // namespace runner::server
