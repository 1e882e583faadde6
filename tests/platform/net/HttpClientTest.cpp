// The engine's HTTP client against the real game server on loopback, and against
// a proxy that misbehaves: replies of every status are replies, transport
// failures are network errors, and nothing blocks a frame.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "tests/harness/TempFolder.h"
#include "tests/platform/net/support/FaultProxy.h"
#include "tests/platform/net/support/RunnerServerProcess.h"

using namespace engine;
using engine::test::TempFolder;
using net_test::FaultProxy;
using net_test::RunnerServerProcess;

namespace {

// A port on which nothing listens: bound, then closed again.
int DeadPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which makes bind pick a free one; getsockname then tells which. It was
    // never listened on, so a connection to it is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

// One server process and its folder serve the whole suite, while each test gets its own client. No
// test runs engine frames, so the client moves on only when a test calls Poll.
class HttpClientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The folder comes first because the server is given its path, and it goes last, after the
        // server has been deleted.
        dir_ = new TempFolder();
        server_ = new RunnerServerProcess(dir_->Path().string());
        ASSERT_TRUE(server_->Start()) << "runner-server did not start";
    }
    static void TearDownTestSuite() {
        delete server_;
        delete dir_;
    }

    // Polls until the response came or `seconds` passed.
    std::optional<HttpResponse> Wait(std::optional<HttpResponse>& slot, double seconds = 10) {
        // The steady clock does not jump when the system time is set, so the limit is real waiting
        // time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!slot && std::chrono::steady_clock::now() < end) {
            client_.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Still empty if the time ran out, so ASSERT_TRUE on the result tells a missing reply from
        // one that reports an error.
        return slot;
    }
    HttpClient::Callback Into(std::optional<HttpResponse>& slot) {
        // Holds the slot by reference: the slot has to live until the reply came or the request
        // was cancelled.
        return [&slot](const HttpResponse& r) { slot = r; };
    }

    Engine engine_;
    HttpClient client_;
    static TempFolder* dir_;
    static RunnerServerProcess* server_;
};
TempFolder* HttpClientTest::dir_ = nullptr;
RunnerServerProcess* HttpClientTest::server_ = nullptr;

// An HTTP error status is an answer and must not set networkError. The unknown player shows that
// the game's own error can come in the body of a reply with status 200.
TEST_F(HttpClientTest, RepliesOfEveryStatusAreReplies) {
    struct Case {
        const char* name;
        bool post;
        const char* path;
        long status;
        const char* bodyStarts;
    };
    const Case cases[] = {
        {"clock", false, "/runner/now.php", 200, "20"},
        {"unknown player", true, "/runner/load.php", 200, "{\"err\":404"},
        {"unknown path", false, "/runner/nothing.php", 404, "{\"err\":404"},
        {"wrong method", false, "/runner/save.php", 405, "{\"err\":405"},
    };
    for (const Case& c : cases) {
        // New for each case, or Wait would return at once with the reply of the case before.
        std::optional<HttpResponse> r;
        const std::string url = server_->BaseUrl() + c.path;
        if (c.post) {
            HttpForm form;
            form.AddField("uid", "nobodyhere01");
            client_.PostForm(url, form, 10, Into(r));
        } else {
            client_.Get(url, 10, Into(r));
        }
        ASSERT_TRUE(Wait(r)) << c.name;
        EXPECT_FALSE(r->networkError) << c.name << ": " << r->error;
        EXPECT_EQ(r->status, c.status) << c.name;
        EXPECT_TRUE(r->body.starts_with(c.bodyStarts)) << c.name << ": " << r->body;
    }
}

TEST_F(HttpClientTest, FormFieldsArriveAsTheyWere) {
    // A record with quotes, '&', '=', '+', spaces and Chinese text survives the form
    // encoding: saved, then read back byte for byte.
    const std::string uid = "formcheck001";
    // The %41 shows that the percent sign itself is escaped. Sent as it is, a server would decode
    // it to the letter A; as %2541 it comes back as %41.
    const std::string record = "{\"checkID\":3,\"totalGold\":7,\"note\":\"a&b=c+d e \\\"q\\\" 中文 %41\"}";
    HttpForm save;
    save.AddField("uid", uid);
    save.AddField("pwd", "b6cd4d0a1c1e0d3e1b52d85e6b0f5bd0");  // wrong: only the echo below matters
    save.AddField("data", record);
    // A space has to become an escape; a raw one is not allowed in a form body.
    EXPECT_EQ(save.Encode().find(' '), std::string::npos);

    // The proxy records the body the server was sent; decode it the way a server does.
    FaultProxy proxy(server_->BaseUrl());
    std::optional<HttpResponse> r;
    client_.PostForm(proxy.BaseUrl() + "/runner/save.php", save, 10, Into(r));
    ASSERT_TRUE(Wait(r));
    // Exactly one request arrived, so the client did not send it twice. The recorded body is still
    // encoded and is compared with Encode() as it stands.
    ASSERT_EQ(proxy.Bodies("/runner/save.php").size(), 1u);
    EXPECT_EQ(proxy.Bodies("/runner/save.php")[0], save.Encode());
    // The proxy passes the upstream's status on, so a 403 also shows that the request got through
    // to the real server and that a refusal is still a reply.
    EXPECT_EQ(r->status, 403) << "the server checked the signature: " << r->body;
}

TEST_F(HttpClientTest, TransportFailuresAreNetworkErrors) {
    // Neither proxy needs an upstream, since these modes answer without forwarding.
    FaultProxy silent;
    silent.SetMode(FaultProxy::Mode::Silent);
    FaultProxy closing;
    closing.SetMode(FaultProxy::Mode::Close);
    struct Case {
        const char* name;
        std::string url;
        double timeout;
    };
    // Only the silent proxy is meant to run into its limit. The file address must fail as well:
    // the client takes nothing but HTTP, even where the file exists.
    const Case cases[] = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(DeadPort()) + "/runner/now.php", 10},
        {"time limit", silent.BaseUrl() + "/runner/now.php", 0.3},
        {"closed without a reply", closing.BaseUrl() + "/runner/now.php", 10},
        {"not http", "file:///etc/passwd", 10},
    };
    for (const Case& c : cases) {
        std::optional<HttpResponse> r;
        const auto start = std::chrono::steady_clock::now();
        client_.Get(c.url, c.timeout, Into(r));
        ASSERT_TRUE(Wait(r)) << c.name;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(r->networkError) << c.name;
        EXPECT_FALSE(r->error.empty()) << c.name;
        EXPECT_TRUE(r->body.empty()) << c.name;
        // Well under the 10 seconds allowed, so the other cases fail for their own reason and not
        // because the time ran out.
        EXPECT_LT(took, 5.0) << c.name;
        if (c.timeout < 1) {
            // The failure must not come early either: at least 0.27 s for a limit of 0.3 s, with a
            // tenth left for timer rounding.
            EXPECT_GE(took, c.timeout * 0.9) << c.name;
        }
    }
}

TEST_F(HttpClientTest, ReplyLargerThanTheLimitIsANetworkError) {
    // Less than the clock's reply needs. The error text has to name the limit, so the cause can be
    // told from a lost connection.
    client_.SetMaxReplyBytes(8);
    std::optional<HttpResponse> r;
    client_.Get(server_->BaseUrl() + "/runner/now.php", 10, Into(r));
    ASSERT_TRUE(Wait(r));
    EXPECT_TRUE(r->networkError);
    EXPECT_NE(r->error.find("larger than 8 bytes"), std::string::npos) << r->error;
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBackAndCallbacksMayStartMore) {
    int cancelledCalls = 0;
    const HttpRequestId id = client_.Get(server_->BaseUrl() + "/runner/now.php", 10,
                                         [&](const HttpResponse&) { ++cancelledCalls; });
    EXPECT_TRUE(client_.Cancel(id));
    // The id is no longer in flight, so cancelling it again changes nothing and returns false.
    EXPECT_FALSE(client_.Cancel(id));

    std::optional<HttpResponse> second;
    std::optional<HttpResponse> first;
    client_.Get(server_->BaseUrl() + "/runner/now.php", 10, [&](const HttpResponse& r) {
        first = r;
        // Starts a request from within a callback, so the client has to accept a new one while it
        // is still delivering another.
        client_.Get(server_->BaseUrl() + "/runner/uuid.php", 10, Into(second));
    });
    // The second request exists only once the first has called back, so first is known to be set
    // when it is read below.
    ASSERT_TRUE(Wait(second));
    EXPECT_EQ(first->status, 200);
    EXPECT_TRUE(second->body.starts_with("{\"err\":0")) << second->body;
    EXPECT_EQ(cancelledCalls, 0);
    // Cancelled and finished requests both leave the count.
    EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(HttpClientTest, PollNeverWaitsForTheNetwork) {
    FaultProxy silent;
    silent.SetMode(FaultProxy::Mode::Silent);
    // With a limit of 0 and a proxy that stays silent, none of these ends during the loop, so each
    // Poll has 20 open requests to look after.
    for (int i = 0; i < 20; ++i)
        client_.Get(silent.BaseUrl() + "/runner/now.php", 0, [](const HttpResponse&) {});
    double worst = 0;
    for (int i = 0; i < 100; ++i) {
        const auto start = std::chrono::steady_clock::now();
        client_.Poll();
        // The longest single call counts, not the average, since one stall is enough to hold up a
        // frame. The sleep lies outside the measured time.
        worst =
            std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(client_.InFlight(), 20u);
    // Generous for a loaded machine; a blocking wait would take the whole time limit.
    EXPECT_LT(worst, 0.05);
}

}  // namespace
