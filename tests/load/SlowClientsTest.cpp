// Hundreds of slow and thousands of idle connections beside ordinary
// keep-alive players, against the real server executable: the players must
// not notice the others. Opens about 2,500 sockets; runs alone (load stage).

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/SaveSignature.h"
#include "tests/server/support/Http.h"
#include "tests/server/support/RawHttp.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TempDir.h"

namespace runner::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::RawConnection;

constexpr const char* kSalt = "LoadSalt0001";
constexpr auto kStorm = 20s;
constexpr int kSlow = 200;
constexpr int kIdle = 2000;
constexpr int kPlayers = 300;
constexpr int kPlayerThreads = 10;
// Given to the server as its --head-timeout and used again at the end to bound how long a slow
// connection may live.
constexpr double kHeadTimeout = 5;

// Clients come from many loopback addresses, as players from many places.
std::string Source(int group, int i) {
    // The last part runs from 2 to 201 and then wraps: i = 199 gives 201 and i = 200 gives 2
    // again. The 2000 idle clients therefore share 200 addresses, ten to each, while the group
    // number keeps the three kinds of client apart.
    return "127.0." + std::to_string(group) + "." + std::to_string(2 + i % 200);
}

void RaiseDescriptorLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // A process may raise its soft limit up to the hard one without privileges. The test reads the
    // limit back afterwards to see what it really got.
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

std::string FormPost(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(SlowClients, OrdinaryPlayersAreServedQuicklyBesideSlowAndIdleConnections) {
    // Comes before the server is started, because a child process inherits the descriptor limit
    // and needs room for its own end of each connection.
    RaiseDescriptorLimit();
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < 6000) GTEST_SKIP() << "needs 6000 file descriptors, has " << limit.rlim_cur;

    test::TempDir dir;
    test::ServerProcess server({"--port", "0", "--database", "sqlite:" + dir.File("load.db"), "--log-level",
                                "warn", "--head-timeout", std::to_string(kHeadTimeout), "--threads", "32"},
                               {std::string("RUNNER_SERVER_SALT=") + kSalt});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.output();
    // Keeps both crowd threads going; it is cleared only once the players have finished.
    std::atomic<bool> running{true};

    // Slow-loris clients: a request head that never ends, one byte a second.
    std::atomic<int> slowCut{0};
    std::atomic<long> slowLongestMs{0};
    std::thread slow([&] {
        struct Slow {
            std::unique_ptr<RawConnection> connection;
            Clock::time_point opened;
            std::size_t sent = 0;
        };
        const std::string head =
            "GET /runner/now.php HTTP/1.1\r\nHost: x\r\nX-Trickle: " + std::string(4096, 'z');
        // All connections start out null, so the first pass opens all 200 and each later pass
        // replaces only those the server has closed.
        std::vector<Slow> clients(kSlow);
        while (running) {
            const auto tick = Clock::now();
            for (int i = 0; i < kSlow; ++i) {
                Slow& c = clients[static_cast<std::size_t>(i)];
                // A wait of 0 ms only polls, and a negative result means the connection is still
                // open. The poll happens once per tick, so a cut may be noticed about a second
                // after it took place.
                if (c.connection && c.connection->WaitClosed(0ms).count() >= 0) {
                    ++slowCut;
                    const auto lived = std::chrono::duration_cast<std::chrono::milliseconds>(tick - c.opened);
                    // A separate load and store is enough here, since this thread is the only
                    // writer.
                    slowLongestMs = std::max(slowLongestMs.load(), static_cast<long>(lived.count()));
                    c.connection.reset();
                }
                if (!c.connection) {
                    c.connection = std::make_unique<RawConnection>(port, Source(1, i).c_str());
                    c.opened = Clock::now();
                    c.sent = 0;
                }
                // The head has no blank line at its end, and starting over after its last byte
                // does not produce one either, so the server never sees a complete request however
                // long this goes on.
                c.connection->Send(head.substr(c.sent++ % head.size(), 1));
            }
            // Counting from the start of the tick keeps the pace near one byte a second, whatever
            // time the loop over the clients took.
            std::this_thread::sleep_until(tick + 1s);
        }
    });

    // Idle clients: connect and send nothing; reconnect when the server closes.
    std::atomic<int> idleReopened{0};
    std::thread idle([&] {
        std::vector<std::unique_ptr<RawConnection>> clients(kIdle);
        while (running) {
            // Checking running here as well lets the thread stop in the middle of a pass instead
            // of going through all 2000 clients first.
            for (int i = 0; i < kIdle && running; ++i) {
                auto& c = clients[static_cast<std::size_t>(i)];
                if (c && c->WaitClosed(0ms).count() < 0) continue;
                // A null entry is a first connection and is not counted, so the number holds only
                // connections that the server closed.
                if (c) ++idleReopened;
                c = std::make_unique<RawConnection>(port, Source(2, i).c_str());
            }
            std::this_thread::sleep_for(200ms);
        }
    });

    // Give the crowd a moment to build up before the players start.
    std::this_thread::sleep_for(2s);

    std::mutex resultsMutex;
    std::vector<double> latenciesMs;
    std::vector<std::string> failures;
    std::vector<std::thread> players;
    // Fixed once before the threads start, so all players stop at the same moment.
    const auto end = Clock::now() + kStorm;
    for (int t = 0; t < kPlayerThreads; ++t) {
        players.emplace_back([&, t] {
            constexpr int kEach = kPlayers / kPlayerThreads;
            std::vector<std::unique_ptr<RawConnection>> connections;
            // Raised before use, so a player's first save carries counter 1 and each later save a
            // higher one.
            std::vector<std::uint32_t> counters(kEach, 0);
            std::vector<double> mine;
            std::vector<std::string> failed;
            for (int i = 0; i < kEach; ++i) {
                connections.push_back(
                    std::make_unique<RawConnection>(port, Source(3, t * kEach + i).c_str()));
            }
            // Each player makes one request a second, spread over the second.
            for (int round = 0; Clock::now() < end; ++round) {
                const auto start = Clock::now();
                for (int i = 0; i < kEach; ++i) {
                    // With 30 players to a thread, player 0 is due at 0 ms, player 1 at 33 ms and
                    // player 29 at 966 ms. The requests of a thread run one after another, so a
                    // slow reply also delays the players behind it.
                    std::this_thread::sleep_until(start + std::chrono::milliseconds(1000 * i / kEach));
                    const std::string uid = "p" + std::to_string(t * kEach + i) + "x";
                    std::string request;
                    // Every player repeats save, load and time on the same connection. The save
                    // comes first, so the load of round 1 has a record to find.
                    switch (round % 3) {
                        case 0:
                            request = FormPost(
                                "/runner/save.php",
                                "uid=" + uid + "&pwd=" + SaveSignature::Expected(kSalt, uid) + "&data=" +
                                    test::UrlEncode(test::Record(++counters[static_cast<std::size_t>(i)])));
                            break;
                        case 1:
                            request = FormPost("/runner/load.php", "uid=" + uid);
                            break;
                        default:
                            request = "GET /runner/now.php HTTP/1.1\r\nHost: x\r\n\r\n";
                    }
                    auto& connection = connections[static_cast<std::size_t>(i)];
                    const auto sent = Clock::now();
                    const bool ok = connection->Send(request);
                    const std::string reply = ok ? connection->ReadReply(5000ms) : std::string();
                    // Recorded for failed requests too, so a reply that times out weighs on the
                    // percentiles instead of vanishing from them.
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    // Saves and loads must also report err 0 in the body; the time request of
                    // every third round is judged by its status line alone. A failed send leaves
                    // the reply empty, which fails the first test.
                    const bool good = reply.rfind("HTTP/1.1 200", 0) == 0 &&
                                      (round % 3 == 2 || reply.find("{\"err\":0,") != std::string::npos);
                    if (!good) failed.push_back(request.substr(0, 30) + " -> " + reply.substr(0, 60));
                    // A closed connection is replaced so that the player's next request has one to
                    // go out on; any failure has already been noted.
                    if (connection->closed()) {
                        connection = std::make_unique<RawConnection>(port, Source(3, t * kEach + i).c_str());
                    }
                }
            }
            // Each thread hands over its results once, at its end, so waiting for the lock never
            // enters a measured latency.
            std::lock_guard lock(resultsMutex);
            latenciesMs.insert(latenciesMs.end(), mine.begin(), mine.end());
            failures.insert(failures.end(), failed.begin(), failed.end());
        });
    }
    for (auto& player : players)
        player.join();
    // The crowd stays until the last player is done, so all latencies are measured beside it.
    // Joining both threads then makes their counts final before they are read.
    running = false;
    slow.join();
    idle.join();

    ASSERT_FALSE(latenciesMs.empty());
    std::sort(latenciesMs.begin(), latenciesMs.end());
    const double p50 = latenciesMs[latenciesMs.size() / 2];
    // For 6000 samples this is index 5940. The index stays below the size for any list that is not
    // empty, which the assertion above ensures.
    const double p99 = latenciesMs[latenciesMs.size() * 99 / 100];
    std::printf(
        "players: %zu requests, p50 %.2f ms, p99 %.2f ms, max %.2f ms; slow connections cut %d "
        "(longest lived %ld ms); idle connections reopened %d\n",
        latenciesMs.size(), p50, p99, latenciesMs.back(), slowCut.load(), slowLongestMs.load(),
        idleReopened.load());
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
    // One request a second for each player over the storm, less the last round.
    EXPECT_GE(latenciesMs.size(), static_cast<std::size_t>(kPlayers * (kStorm / 1s - 1)));
    EXPECT_LT(p99, 50.0);
    // The slow heads were cut at their deadline, not kept while they trickled.
    EXPECT_GE(slowCut.load(), kSlow);
    // The bound is 5 * 1000 + 3000 = 8000 ms. The extra three seconds leave room for the
    // one-second polling of the slow thread and for a busy machine.
    EXPECT_LT(slowLongestMs.load(), static_cast<long>(kHeadTimeout * 1000) + 3000);
    // Idle connections were closed by the keep-alive timeout and came back.
    EXPECT_GE(idleReopened.load(), kIdle);
}

}  // namespace
}  // namespace runner::server
