// The game executable and its server together: a save the last run could not
// deliver is sent by the next start of the real game, to the real server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/CloudSave.h"
#include "online/HttpManager.h"
#include "online/ServerSettings.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/data/PlayerPrefs.h"
#include "tests/harness/TempFolder.h"
#include "tests/platform/net/support/FaultProxy.h"
#include "tests/online/support/Frames.h"
#include "tests/platform/net/support/RunnerServerProcess.h"

extern char** environ;

namespace {

using engine::test::TempFolder;
using net_test::FaultProxy;
using online_test::RecordText;
using online_test::RunFramesUntil;

// Runs the game executable with args; its exit status, or -1 when it had to be killed.
int RunGame(std::vector<std::string> args, int timeoutSeconds) {
    std::string exe = std::string(RUNNER_BINARY_DIR) + "/apps/runner/runner";
    args.insert(args.begin(), exe);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameStartTest, TheNextStartSendsWhatTheLastRunCouldNotDeliver) {
    TempFolder data;
    const std::string uid = "bootresend01";
    {
        // A run whose server closed every connection: the save stays in the outbox.
        FaultProxy closing;
        closing.SetMode(FaultProxy::Mode::Close);
        engine::Engine engine;
        engine::Application::SetDataPath(data.Path().string());
        ASSERT_TRUE(ServerSettings::Current().Set(closing.BaseUrl(), ServerSettings::kDefaultSalt));
        CloudSave::Instance().Save(uid, RecordText(5, 555));
        ASSERT_TRUE(RunFramesUntil(
            engine, [] { return CloudSave::Instance().GetStats().failed >= 1; }, 300));
    }

    TempFolder serverData;
    net_test::RunnerServerProcess server(serverData.Path().string());
    ASSERT_TRUE(server.Start());
    // Headless frames run as fast as they can: enough of them for one loopback post.
    EXPECT_EQ(RunGame({"--headless", "--frames", "6000", "--data-dir", data.Path().string(), "--server",
                       server.BaseUrl()},
                      120),
              0);

    engine::Engine engine;
    engine::Application::SetDataPath(data.Path().string());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(CloudSave::kPendingKey) + uid))
        << "acknowledged, so no longer kept";
    engine::HttpForm form;
    form.AddField("uid", uid);
    std::optional<std::string> record;
    bool done = false;
    Zentra::HttpManager::Post<std::string>(
        server.BaseUrl() + "/runner/load.php", form,
        [&](const std::string& text) {
            record = text;
            done = true;
        },
        [&](int, const std::string&) { done = true; }, 10);
    ASSERT_TRUE(RunFramesUntil(
        engine, [&] { return done; }, 600));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, RecordText(5, 555));
}

}  // namespace
