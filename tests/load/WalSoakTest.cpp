// A minute of durable saves as fast as 64 clients can send them, against the
// real server on SQLite: the write-ahead log must stay bounded, the database
// whole, and every acknowledged save stored.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/support/Http.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TempDir.h"

namespace runner::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kSalt = "SoakSalt0001";
constexpr auto kStorm = 60s;
constexpr int kClients = 64;
constexpr int kUsersPerClient = 32;
constexpr std::uintmax_t kWalBound = 64ULL * 1024 * 1024;

std::uintmax_t FileSize(const std::string& path) {
    // The error_code form does not throw: a log that does not exist, as before the first write,
    // counts as 0 bytes.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

TEST(WalSoak, TheLogStaysBoundedAndEveryAcknowledgedSaveReadsBack) {
    test::TempDir dir;
    const std::string db = dir.File("soak.db");
    test::ServerProcess server({"--port", "0", "--database", "sqlite:" + db, "--log-level", "warn"},
                               {std::string("RUNNER_SERVER_SALT=") + kSalt});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.output();

    // acked[client][user]: the highest counter the server acknowledged.
    std::vector<std::vector<std::uint32_t>> acked(kClients, std::vector<std::uint32_t>(kUsersPerClient, 0));
    std::atomic<std::uint64_t> saves{0};
    std::atomic<int> failures{0};
    const auto end = Clock::now() + kStorm;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // Each thread writes only to its own row of acked, and the main thread reads the rows
        // after joining, so they need no lock.
        clients.emplace_back([&, c] {
            auto client = test::Client(port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // The counter goes up once per pass over the 32 users, so each user's saves carry
            // rising counters. The inner time check can end a pass halfway, which leaves the later
            // users one counter behind the earlier ones.
            for (std::uint32_t counter = 1; Clock::now() < end; ++counter) {
                for (int u = 0; u < kUsersPerClient && Clock::now() < end; ++u) {
                    const std::string uid = "soak" + std::to_string(c) + "u" + std::to_string(u);
                    const auto reply = test::ToReply(client.Post(
                        "/runner/save.php", test::SaveFields(kSalt, uid, test::Record(counter, u))));
                    // A save that fails leaves the user's entry at the last acknowledged counter.
                    if (reply.err != 0) {
                        ++failures;
                        continue;
                    }
                    acked[static_cast<std::size_t>(c)][static_cast<std::size_t>(u)] = counter;
                    ++saves;
                }
            }
        });
    }
    // The main thread samples the log every 100 ms while the clients write, so this is the largest
    // size seen at those moments.
    std::uintmax_t largestWal = 0;
    while (Clock::now() < end) {
        largestWal = std::max(largestWal, FileSize(db + "-wal"));
        std::this_thread::sleep_for(100ms);
    }
    for (auto& client : clients)
        client.join();
    // Measured while the server still runs, because SQLite normally checkpoints and deletes the
    // log when the last connection closes.
    const std::uintmax_t walAfter = FileSize(db + "-wal");
    // The server must stop by itself with exit code 0 before the file is opened here, so the
    // checks below read what it left on disk.
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    std::printf(
        "%llu saves in %llds (%.0f/s); largest log %.1f MB, after the storm %.1f MB, database %.1f MB\n",
        static_cast<unsigned long long>(saves.load()), static_cast<long long>(kStorm / 1s),
        static_cast<double>(saves.load()) / static_cast<double>(kStorm / 1s), largestWal / 1e6,
        walAfter / 1e6, FileSize(db) / 1e6);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(saves.load(), 1000u);
    EXPECT_LT(largestWal, kWalBound);
    EXPECT_LT(walAfter, kWalBound);

    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    // integrity_check returns a single row "ok" for a sound database and rows describing the
    // problems otherwise, so the first row decides.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT data FROM players WHERE uid = ?1", -1, &query, nullptr),
              SQLITE_OK);
    int lost = 0;
    for (int c = 0; c < kClients; ++c) {
        for (int u = 0; u < kUsersPerClient; ++u) {
            const std::uint32_t counter = acked[static_cast<std::size_t>(c)][static_cast<std::size_t>(u)];
            // A user without any acknowledged save has nothing that must be found.
            if (counter == 0) continue;
            const std::string uid = "soak" + std::to_string(c) + "u" + std::to_string(u);
            // The one prepared statement serves all 2048 users; SQLite refuses to bind a new value
            // to a statement that has been stepped and not reset.
            sqlite3_reset(query);
            sqlite3_bind_text(query, 1, uid.c_str(), -1, SQLITE_TRANSIENT);
            const bool found = sqlite3_step(query) == SQLITE_ROW;
            // The found test comes first because the column can be read only while the statement
            // stands on a row. The stored text must equal the record rebuilt from the last
            // acknowledged counter, so an older save counts as lost too.
            if (!found ||
                reinterpret_cast<const char*>(sqlite3_column_text(query, 0)) != test::Record(counter, u)) {
                ++lost;
            }
        }
    }
    sqlite3_finalize(query);
    // Comes after both statements are finalized, since sqlite3_close refuses to close a connection
    // that still has open ones.
    sqlite3_close(handle);
    EXPECT_EQ(lost, 0) << "acknowledged saves missing or older";
}

}  // namespace
}  // namespace runner::server
