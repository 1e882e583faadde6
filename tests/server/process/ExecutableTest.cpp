/*
 * Runs the built server as a child process and judges it from outside, by its output, exit code,
 * listening port and HTTP replies. The tests cover the help text, settings that must stop it from
 * starting, a port already taken, and a full run configured from a file, the environment and the
 * command line, followed by a restart on the same data. Temporary folders keep the databases
 * apart, and port 0 lets the system choose a free port, which WaitForPort then reports.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "server/SaveSignature.h"
#include "tests/server/support/Http.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TempDir.h"

namespace runner::server {
namespace {

using test::ServerProcess;

TEST(Executable, HelpNamesEverySetting) {
    ServerProcess help({"--help"});
    const std::string text = help.ReadAll();
    EXPECT_EQ(help.Wait(), 0);
    for (const char* option : {"--config", "--listen", "--port", "--data-dir", "--database", "--salt",
                               "--min-version", "--download-url", "--video-url", "--time-zone", "--max-body",
                               "--rate-limit", "--rate-burst", "--trusted-proxy", "--threads", "--db-pool",
                               "--log-level", "RUNNER_SERVER_SALT", "RUNNER_SERVER_DATABASE"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(text.find("ZentraRunner"), std::string::npos) << "help does not print the salt";
}

TEST(Executable, RefusesSettingsThatCannotWork) {
    test::TempDir dir;
    // The first entry spells out its type because a list made only of nested braces gives the loop
    // nothing to deduce from; the others convert to it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--salt", "tooShort"},
                                                 {"--min-version", "2.0"},
                                                 {"--time-zone", "Nowhere/Land"},
                                                 {"--database", "mysql://x/y"},
                                                 {"--port", "-5"}}) {
        std::vector<std::string> full = args;
        full.insert(full.end(), {"--data-dir", dir.path().string(), "--port", "0"});
        // The bad port must stay the only one given. Cutting the last two of six arguments removes
        // the appended "--port 0" and leaves "--port -5 --data-dir <dir>".
        if (args[0] == "--port") full.resize(full.size() - 2);
        ServerProcess server(full);
        // -1 means that no port was reported within the five seconds; the exit code is checked
        // separately below.
        EXPECT_EQ(server.WaitForPort(std::chrono::seconds(5)), -1) << args[0];
        EXPECT_NE(server.Wait(), 0) << args[0];
    }
}

TEST(Executable, WillNotShareAPortInUse) {
    test::TempDir dir;
    ServerProcess first({"--port", "0", "--data-dir", dir.File("a")});
    const int port = first.WaitForPort();
    ASSERT_GT(port, 0);
    // The second server gets its own data folder, so the port is the only thing the two could
    // clash over.
    ServerProcess second({"--port", std::to_string(port), "--data-dir", dir.File("b")});
    EXPECT_EQ(second.WaitForPort(std::chrono::seconds(5)), -1);
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_EQ(test::Get(port, "/healthz").body, "ok\n") << "the first one still serves";
}

TEST(Executable, ServesWithSettingsFromFileAndEnvironmentAndStopsCleanly) {
    test::TempDir dir;
    const std::string config = dir.File("server.toml");
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the server starts and reads it.
    std::ofstream(config) << "port = 0\nvideo-url = \"https://example.com/from-file.mp4\"\n"
                             "time-zone = \"Asia/Shanghai\"\n";
    ServerProcess server({"--config", config, "--data-dir", dir.path().string()},
                         {"RUNNER_SERVER_SALT=EnvSaltValue"});
    const int port = server.WaitForPort();
    ASSERT_GT(port, 0) << server.output();

    EXPECT_EQ(test::Get(port, "/runner/video.php").data, "https://example.com/from-file.mp4");
    // The salt came from the environment.
    const auto saved =
        test::Post(port, "/runner/save.php", test::SaveFields("EnvSaltValue", "envuser", test::Record(2)));
    EXPECT_EQ(saved.err, 0) << saved.body;
    // Signed with a different salt, hence the 403. Its checkID 3 is higher than the stored 2, so
    // had it been accepted, the load after the restart would not return Record(2).
    EXPECT_EQ(
        test::Post(port, "/runner/save.php", test::SaveFields("ZentraRunner", "envuser", test::Record(3)))
            .err,
        403);

    // now.php answers in the configured zone: UTC+8 all year.
    const auto now = test::Get(port, "/runner/now.php").body;
    // Zeroed first because strptime fills in only the fields its format names.
    std::tm shown{};
    ASSERT_TRUE(strptime(now.c_str(), "%Y-%m-%d %H:%M:%S", &shown)) << now;
    const std::time_t utc = std::time(nullptr);
    // timegm reads the displayed local time as if it were UTC, so the difference from the real UTC
    // time is the zone's offset: 20:00:00 shown at 12:00:00 UTC gives 28800 seconds, which is 8 *
    // 3600. The tolerance of 5 covers the time between the reply and the clock reading.
    const long offset = static_cast<long>(timegm(&shown) - utc);
    EXPECT_NEAR(offset, 8 * 3600, 5) << now;

    EXPECT_TRUE(std::filesystem::exists(dir.path() / "runner-server.db"))
        << "the default database is in the data folder";
    server.Signal(SIGTERM);
    // Besides checking for a clean exit, this makes sure the first process is gone before another
    // one opens the same database.
    EXPECT_EQ(server.Wait(), 0);

    // A restart on the same data folder has the record.
    ServerProcess again({"--port", "0", "--data-dir", dir.path().string()},
                        {"RUNNER_SERVER_SALT=EnvSaltValue"});
    const int port2 = again.WaitForPort();
    ASSERT_GT(port2, 0);
    EXPECT_EQ(test::Post(port2, "/runner/load.php", {{"uid", "envuser"}}).data, test::Record(2));
}

}  // namespace
}  // namespace runner::server
