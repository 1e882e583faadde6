// Three server processes on one PostgreSQL database, as behind a reverse
// proxy: shuffled, duplicated saves of the same players go to all three at
// once, and one process is killed mid-storm. Needs RUNNER_TEST_PG_URL
// (tools/with-postgres.sh).

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/support/Backends.h"
#include "tests/server/support/Http.h"
#include "tests/server/support/ServerProcess.h"

namespace runner::server {
namespace {

constexpr const char* kSalt = "ScaleSalt001";
constexpr int kServers = 3;
constexpr int kPlayers = 100;
constexpr std::uint32_t kCounters = 40;  // saves per player, counters 1..kCounters
constexpr int kClients = 24;
constexpr int kKilled = 1;  // the process that is killed, a third of the way through

int Gold(std::uint32_t counter) {
    return static_cast<int>(counter * 7 % 1000);
}

TEST(ScaleOut, ThreeProcessesKeepEachPlayersHighestCounterThroughAKill) {
    const char* url = test::PostgresUrl();
    if (url == nullptr) GTEST_SKIP() << test::kNoPostgres;

    std::vector<std::unique_ptr<test::ServerProcess>> servers;
    std::vector<int> ports;
    for (int i = 0; i < kServers; ++i) {
        servers.push_back(std::make_unique<test::ServerProcess>(
            std::vector<std::string>{"--port", "0", "--log-level", "warn", "--db-pool", "8"},
            std::vector<std::string>{std::string("RUNNER_SERVER_DATABASE=") + url,
                                     std::string("RUNNER_SERVER_SALT=") + kSalt}));
    }
    for (auto& server : servers) {
        ports.push_back(server->WaitForPort());
        ASSERT_GT(ports.back(), 0) << server->output();
    }

    // Every save once, a fifth of them twice, all shuffled together.
    const std::string run = test::Unique("so");
    struct Save {
        int player;
        std::uint32_t counter;
    };
    std::vector<Save> saves;
    std::mt19937 random{20261224};
    for (int p = 0; p < kPlayers; ++p) {
        for (std::uint32_t c = 1; c <= kCounters; ++c) {
            saves.push_back({p, c});
            if (random() % 5 == 0) saves.push_back({p, c});
        }
    }
    std::shuffle(saves.begin(), saves.end(), random);
    const auto uid = [&](int player) { return run + "p" + std::to_string(player); };

    std::atomic<std::size_t> next{0};
    std::array<std::atomic<bool>, kServers> dead{};
    std::atomic<int> ackedByKilled{0};
    std::atomic<int> unacknowledged{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t) {
        clients.emplace_back([&, t] {
            std::vector<std::unique_ptr<httplib::Client>> connections;
            for (const int port : ports) {
                connections.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
                connections.back()->set_keep_alive(true);
                connections.back()->set_tcp_nodelay(true);
                connections.back()->set_connection_timeout(2);
                connections.back()->set_read_timeout(5);
            }
            for (std::size_t i = next++; i < saves.size(); i = next++) {
                if (i == saves.size() / 3 && !dead[kKilled].exchange(true)) servers[kKilled]->Signal(SIGKILL);
                const Save& save = saves[i];
                const auto fields =
                    test::SaveFields(kSalt, uid(save.player), test::Record(save.counter, Gold(save.counter)));
                // Like the game behind a proxy: retried until acknowledged,
                // on the next process when one does not answer.
                bool acked = false;
                for (int attempt = 0; attempt < 3 * kServers && !acked; ++attempt) {
                    const int s = static_cast<int>(
                        (i + static_cast<std::size_t>(t) + static_cast<std::size_t>(attempt)) % kServers);
                    const auto reply = test::ToReply(
                        connections[static_cast<std::size_t>(s)]->Post("/runner/save.php", fields));
                    acked = reply.err == 0;
                    if (acked && s == kKilled) ++ackedByKilled;
                }
                if (!acked) ++unacknowledged;
            }
        });
    }
    for (auto& client : clients)
        client.join();
    EXPECT_EQ(unacknowledged.load(), 0);
    EXPECT_GT(ackedByKilled.load(), 0) << "the killed process served part of the storm";
    EXPECT_EQ(servers[kKilled]->Wait(), 128 + SIGKILL);

    // Whichever process is asked, each player's record is the highest counter's.
    int wrong = 0;
    for (int p = 0; p < kPlayers; ++p) {
        const int port = ports[static_cast<std::size_t>(p % kServers == kKilled ? 0 : p % kServers)];
        const auto loaded = test::Post(port, "/runner/load.php", {{"uid", uid(p)}});
        if (loaded.err != 0 || loaded.data != test::Record(kCounters, Gold(kCounters))) {
            if (++wrong <= 3) ADD_FAILURE() << uid(p) << ": " << loaded.body.substr(0, 80);
        }
    }
    EXPECT_EQ(wrong, 0);
    std::printf("%zu saves over %d processes, %d acknowledged by the killed one before the kill\n",
                saves.size(), kServers, ackedByKilled.load());
}

}  // namespace
}  // namespace runner::server
