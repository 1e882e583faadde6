#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "tests/server/support/Backends.h"
#include "tests/server/support/Http.h"
#include "tests/server/support/ServerProcess.h"

namespace runner::server {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSalt = "CrashSalt-01";

// A storm of saves while the real server is killed with SIGKILL and started
// again, over and over: every save the server acknowledged must be there
// afterwards. Each client alternates between a new player (checkID 1, so
// each acknowledged save can be checked by itself) and its own long-lived
// player whose counter rises by one per save.
class CrashTest : public testing::TestWithParam<const char*> {
  protected:
    static constexpr int kKills = 15;
    static constexpr int kClients = 8;

    struct Client {
        std::vector<std::pair<std::string, std::string>> acknowledged;  // new players: uid, text
        std::string steadyUid;
        std::uint32_t steadyAcknowledged = 0;  // highest acknowledged counter
    };

    std::unique_ptr<test::ServerProcess> StartServer() {
        auto server = std::make_unique<test::ServerProcess>(
            std::vector<std::string>{"--port", "0", "--database", url_, "--salt", kSalt, "--log-level",
                                     "warn", "--threads", "32", "--db-pool", "8"});
        return server;
    }

    test::TempDir dir_;
    std::string url_;
};

TEST_P(CrashTest, NoAcknowledgedSaveIsLostWhenTheServerIsKilled) {
    url_ = test::DatabaseFor(GetParam(), dir_);
    if (url_.empty()) GTEST_SKIP() << test::kNoPostgres;

    std::atomic<int> port{0};
    std::atomic<bool> stop{false};
    std::vector<Client> clients(kClients);
    const std::string tag = test::Unique("c");
    std::vector<std::thread> threads;
    for (int t = 0; t < kClients; ++t) {
        clients[t].steadyUid = tag + "steady" + std::to_string(t);
        threads.emplace_back([&, t] {
            Client& me = clients[t];
            std::uint32_t steadyNext = 1;
            for (int n = 0; !stop; ++n) {
                const int current = port.load();
                if (current == 0) {
                    std::this_thread::sleep_for(1ms);
                    continue;
                }
                auto http = test::Client(current);
                http.set_connection_timeout(1);
                http.set_read_timeout(3);
                const bool fresh = n % 2 == 0;
                const std::string uid =
                    fresh ? tag + "t" + std::to_string(t) + "n" + std::to_string(n) : me.steadyUid;
                const std::uint32_t counter = fresh ? 1 : steadyNext;
                const std::string text = test::Record(counter, t * 1000 + n);
                const auto reply =
                    test::ToReply(http.Post("/runner/save.php", test::SaveFields(kSalt, uid, text)));
                if (reply.err != 0)
                    continue;  // refused or cut off: the client would retry; nothing is promised
                if (fresh) {
                    me.acknowledged.emplace_back(uid, text);
                } else {
                    me.steadyAcknowledged = counter;
                    ++steadyNext;
                }
            }
        });
    }

    std::mt19937 random(std::random_device{}());
    int started = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        auto server = StartServer();
        const int p = server->WaitForPort();
        ASSERT_GT(p, 0) << "restart " << kill << " failed";
        ++started;
        port = p;
        std::this_thread::sleep_for(std::chrono::milliseconds(80 + random() % 150));
        server->Signal(SIGKILL);  // saves are in flight right now
        EXPECT_EQ(server->Wait(), 128 + SIGKILL);
        port = 0;
    }
    stop = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(started, kKills);

    auto server = StartServer();
    const int p = server->WaitForPort();
    ASSERT_GT(p, 0);
    auto http = test::Client(p);
    std::size_t checked = 0;
    std::size_t lost = 0;
    for (const Client& client : clients) {
        for (const auto& [uid, text] : client.acknowledged) {
            const auto reply = test::ToReply(http.Post("/runner/load.php", httplib::Params{{"uid", uid}}));
            if (reply.err != 0 || reply.data != text) ++lost;
            ++checked;
        }
        if (client.steadyAcknowledged > 0) {
            const auto reply =
                test::ToReply(http.Post("/runner/load.php", httplib::Params{{"uid", client.steadyUid}}));
            ASSERT_EQ(reply.err, 0) << client.steadyUid;
            const auto stored = nlohmann::json::parse(reply.data.template get<std::string>());
            // Never older than the last acknowledged save (newer is fine: it may
            // have been committed just before the kill cut off its reply).
            EXPECT_GE(stored.at("checkID").template get<std::uint32_t>(), client.steadyAcknowledged)
                << client.steadyUid;
            ++checked;
        }
    }
    EXPECT_EQ(lost, 0u) << "of " << checked << " acknowledged saves";
    EXPECT_GT(checked, static_cast<std::size_t>(kKills * 10)) << "the storm was too weak to prove anything";
    RecordProperty("acknowledged_saves_checked", static_cast<int>(checked));
}

INSTANTIATE_TEST_SUITE_P(Backends, CrashTest, testing::ValuesIn(test::kBackends), test::BackendName);

}  // namespace
}  // namespace runner::server
