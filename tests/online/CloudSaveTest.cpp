// The cloud save against the real game server on loopback: the post and its
// signature, consecutive counters, and the faults — an outage with back-off,
// 500 pages and garbage, a newer acknowledged text ending older retries, and a
// game killed with saves unsent that sends them at its next start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "online/CloudSave.h"
#include "online/HttpManager.h"
#include "online/ServerSettings.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/data/Json.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/net/Md5.h"
#include "tests/harness/TempFolder.h"
#include "tests/platform/net/support/FaultProxy.h"
#include "tests/online/support/Frames.h"
#include "tests/platform/net/support/RunnerServerProcess.h"

using engine::test::TempFolder;
using net_test::FaultProxy;
using online_test::kFrame;
using online_test::RecordText;
using online_test::RunFrames;
using online_test::RunFramesUntil;
using net_test::RunnerServerProcess;

namespace {

struct GoldOnly {
    int totalGold = -1;
    RUNNER_FIELDS(totalGold);
};

// A fresh engine context with its own data folder, pointed at `baseUrl`.
class GameContext {
  public:
    explicit GameContext(const std::string& baseUrl, const std::string& dataDir) {
        engine::Application::SetDataPath(dataDir);
        EXPECT_TRUE(ServerSettings::Current().Set(baseUrl, ServerSettings::kDefaultSalt));
    }
    engine::Engine engine;
    CloudSave& save = CloudSave::Instance();
    // Makes sure the singletons are made inside this context's engine.
    GameContext(const GameContext&) = delete;
};

// The record the server holds for uid (through the game's own request layer), or none.
std::optional<std::string> ServerRecord(engine::Engine& engine, const std::string& baseUrl,
                                        const std::string& uid) {
    engine::HttpForm form;
    form.AddField("uid", uid);
    bool done = false;
    std::optional<std::string> record;
    Zentra::HttpManager::Post<std::string>(
        baseUrl + "/runner/load.php", form,
        [&](const std::string& text) {
            record = text;
            done = true;
        },
        [&](int, const std::string&) { done = true; }, 10);
    RunFramesUntil(
        engine, [&] { return done; }, 3000);
    return record;
}

int GoldOf(const std::string& record) {
    GoldOnly g;
    engine::FromJson(record, g);
    return g.totalGold;
}

class CloudSaveTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        serverDir_ = new TempFolder();
        server_ = new RunnerServerProcess(serverDir_->Path().string());
        ASSERT_TRUE(server_->Start());
    }
    static void TearDownTestSuite() {
        delete server_;
        delete serverDir_;
    }
    TempFolder data_;
    static TempFolder* serverDir_;
    static RunnerServerProcess* server_;
};
TempFolder* CloudSaveTest::serverDir_ = nullptr;
RunnerServerProcess* CloudSaveTest::server_ = nullptr;

TEST(CloudSaveUnitTest, SignatureAndCounter) {
    engine::Engine engine;
    ASSERT_TRUE(ServerSettings::Current().Set("http://h", "AbcdefGhijk1"));
    const auto pwd = CloudSave::GetMD5("u9x");
    ASSERT_TRUE(pwd.has_value());
    EXPECT_EQ(*pwd, engine::Md5::HexDigest("AbcdefGhijk1u9x"));
    EXPECT_EQ(pwd->size(), 32u);
    EXPECT_EQ(*pwd, *CloudSave::GetMD5("u9x")) << "the same on every save";
    EXPECT_EQ(pwd->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_FALSE(CloudSave::GetMD5("").has_value());

    struct Case {
        const char* text;
        std::optional<uint32_t> counter;
    };
    const Case cases[] = {
        {R"({"checkID":7,"totalGold":1})", 7u},
        {R"({"totalGold":1,"checkID":4294967295})", 4294967295u},
        {R"({"totalGold":1})", std::nullopt},
        {R"({"checkID":-1})", std::nullopt},
        {R"({"checkID":4294967296})", std::nullopt},
        {R"({"checkID":"7"})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloudSave::ReadCheckId(c.text), c.counter) << c.text;
}

TEST_F(CloudSaveTest, TwoChangesInOneFramePostConsecutiveCountersAndTheServerKeepsTheNewer) {
    FaultProxy proxy(server_->BaseUrl());
    GameContext game(proxy.BaseUrl(), data_.Path().string());
    const std::string uid = "twoinaframe1";
    game.save.Save(uid, RecordText(2, 10));
    game.save.Save(uid, RecordText(3, 25));
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return game.save.GetStats().acknowledged == 2; }, 600));

    // Two posts at once, on two connections: they may reach the server in either order.
    auto bodies = proxy.Bodies("/runner/save.php");
    ASSERT_EQ(bodies.size(), 2u);
    std::sort(bodies.begin(), bodies.end());
    const auto formOf = [&](const std::string& record) {
        engine::HttpForm form;
        form.AddField("uid", uid);
        form.AddField("pwd", *CloudSave::GetMD5(uid));
        form.AddField("data", record);
        return form.Encode();
    };
    EXPECT_EQ(bodies[0], formOf(RecordText(2, 10))) << "the form: uid, pwd, data, in this order";
    EXPECT_EQ(bodies[1], formOf(RecordText(3, 25)));

    const auto record = ServerRecord(game.engine, server_->BaseUrl(), uid);
    ASSERT_TRUE(record);
    EXPECT_EQ(CloudSave::ReadCheckId(*record), 3u);
    EXPECT_EQ(GoldOf(*record), 25);
    EXPECT_FALSE(game.save.PendingText(uid).has_value());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(CloudSave::kPendingKey) + uid));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(CloudSave::kPendingUsersKey));
    EXPECT_EQ(game.save.GetStats().retries, 0u);
}

TEST_F(CloudSaveTest, ServerErrorsAndGarbageAreRetriedWithBackOffUntilAccepted) {
    for (const auto mode : {FaultProxy::Mode::Status500, FaultProxy::Mode::Garbage}) {
        SCOPED_TRACE(mode == FaultProxy::Mode::Status500 ? "HTTP 500 page" : "garbage");
        FaultProxy proxy(server_->BaseUrl());
        proxy.SetMode(mode);
        TempFolder data;
        GameContext game(proxy.BaseUrl(), data.Path().string());
        const std::string uid = mode == FaultProxy::Mode::Status500 ? "answers500ab" : "answersjunk1";
        game.save.Save(uid, RecordText(2, 40));
        // 10 s of game time: nominal waits 0.5, 1, 2, 4 s (each at least half that)
        // allow 4 or 5 retries — an immediate retry loop would make thousands.
        RunFrames(game.engine, 300);
        const int during = proxy.Requests("/runner/save.php");
        EXPECT_GE(during, 4);
        EXPECT_LE(during, 7);
        EXPECT_EQ(game.save.GetStats().acknowledged, 0u);
        ASSERT_TRUE(game.save.PendingText(uid).has_value()) << "kept while the server refuses it";
        EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(CloudSave::kPendingKey) + uid),
                  RecordText(2, 40));

        proxy.SetMode(FaultProxy::Mode::Forward);
        // The waiting retry (at most 16 s nominal after six failures; none waits while
        // a retry is in flight) delivers it.
        EXPECT_LE(game.save.RetryIn(uid), 16.0);
        ASSERT_TRUE(RunFramesUntil(
            game.engine, [&] { return game.save.GetStats().acknowledged == 1; }, 18 * 30));
        EXPECT_FALSE(game.save.PendingText(uid).has_value());
        const auto record = ServerRecord(game.engine, server_->BaseUrl(), uid);
        ASSERT_TRUE(record);
        EXPECT_EQ(GoldOf(*record), 40);
        // Nothing more goes once it is acknowledged.
        const int total = proxy.Requests("/runner/save.php");
        RunFrames(game.engine, 120);
        EXPECT_EQ(proxy.Requests("/runner/save.php"), total);
    }
}

TEST_F(CloudSaveTest, OutageOfThirtySecondsKeepsTheSavesAndBacksOff) {
    // A server of its own, killed for 30 s of game time while the player goes on earning gold.
    TempFolder serverDir;
    RunnerServerProcess server(serverDir.Path().string());
    ASSERT_TRUE(server.Start());
    GameContext game(server.BaseUrl(), data_.Path().string());
    const std::string uid = "outage30sec1";
    game.save.Save(uid, RecordText(2, 0));
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return game.save.GetStats().acknowledged == 1; }, 300));

    server.Kill();
    const uint64_t before = game.save.GetStats().posts;
    std::vector<int> postFrames;  // frames at which a post went
    uint64_t seen = before;
    for (int frame = 0; frame < 900; ++frame) {
        if (frame % 150 == 0) game.save.Save(uid, RecordText(3 + frame / 150, 100 * (1 + frame / 150)));
        game.engine.RunFrame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(1000));
        for (; seen < game.save.GetStats().posts; ++seen)
            postFrames.push_back(frame);
    }
    // Six saves, one post each at most, plus the retries: the first save goes at
    // once, later ones only with a retry. Nominal waits 0.5, 1, 2, 4, 8, 16 s, each
    // at least half its length: between 6 and 8 posts in 30 s.
    const size_t posts = postFrames.size();
    EXPECT_GE(posts, 5u);
    EXPECT_LE(posts, 9u);
    for (size_t i = 2; i < posts; ++i)
        EXPECT_GE(postFrames[i] - postFrames[i - 1], 7) << "waits grow: post " << i;
    for (size_t i = 1; i < posts; ++i)
        EXPECT_LE(postFrames[i] - postFrames[i - 1], 30 * 30 + 2) << "no wait beyond the cap";
    ASSERT_TRUE(game.save.PendingText(uid).has_value());
    EXPECT_EQ(CloudSave::ReadCheckId(*game.save.PendingText(uid)), 8u);
    EXPECT_GT(game.save.RetryIn(uid), 0);

    ASSERT_TRUE(server.Start()) << "the server comes back on its port";
    // Everything arrives within the current wait (at most the 30 s cap).
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return !game.save.PendingText(uid).has_value(); }, 31 * 30));
    const auto record = ServerRecord(game.engine, server.BaseUrl(), uid);
    ASSERT_TRUE(record);
    EXPECT_EQ(CloudSave::ReadCheckId(*record), 8u);
    EXPECT_EQ(GoldOf(*record), 600);
    EXPECT_FALSE(game.save.Busy(uid));
}

TEST_F(CloudSaveTest, RetryStopsOnceANewerTextWasAcknowledged) {
    FaultProxy proxy(server_->BaseUrl());
    GameContext game(proxy.BaseUrl(), data_.Path().string());
    CloudSave::Settings settings;
    settings.timeoutSeconds = 1;
    game.save.SetSettings(settings);
    const std::string uid = "newerwins001";

    // The older text hangs on a silent server; the newer one gets through meanwhile.
    proxy.SetMode(FaultProxy::Mode::Silent);
    game.save.Save(uid, RecordText(2, 1));
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return proxy.Requests("/runner/save.php") == 1; }, 300));
    proxy.SetMode(FaultProxy::Mode::Forward);
    game.save.Save(uid, RecordText(3, 2));
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return game.save.GetStats().acknowledged == 1; }, 300));
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return game.save.GetStats().failed == 1; }, 300))
        << "the older post ends in an error";
    RunFrames(game.engine, 120);
    EXPECT_EQ(game.save.GetStats().retries, 0u) << "the older text is not sent again";
    EXPECT_EQ(proxy.Requests("/runner/save.php"), 2);
    EXPECT_FALSE(game.save.Busy(uid));
    EXPECT_EQ(GoldOf(*ServerRecord(game.engine, server_->BaseUrl(), uid)), 2);
}

TEST_F(CloudSaveTest, SavesDuringBackOffGoAsOneRetryOfTheNewestText) {
    FaultProxy proxy(server_->BaseUrl());
    GameContext game(proxy.BaseUrl(), data_.Path().string());
    const std::string uid = "coalesced001";
    proxy.SetMode(FaultProxy::Mode::Status500);
    game.save.Save(uid, RecordText(2, 1));
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return game.save.RetryIn(uid) >= 0; }, 300));
    proxy.SetMode(FaultProxy::Mode::Forward);
    game.save.Save(uid, RecordText(3, 2));
    game.save.Save(uid, RecordText(4, 3));
    EXPECT_EQ(proxy.Requests("/runner/save.php"), 1) << "saves wait for the retry";
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return !game.save.Busy(uid); }, 300));
    EXPECT_EQ(proxy.Requests("/runner/save.php"), 2);
    EXPECT_NE(proxy.Bodies("/runner/save.php")[1].find("checkID%22%3A4"), std::string::npos);
    EXPECT_EQ(GoldOf(*ServerRecord(game.engine, server_->BaseUrl(), uid)), 3);
}

TEST_F(CloudSaveTest, ALaterTextWithTheSameCounterIsStillSent) {
    // A new player's first two saves carry one counter; the server applies both in
    // turn, so the second must not count as acknowledged by the first.
    FaultProxy proxy(server_->BaseUrl());
    GameContext game(proxy.BaseUrl(), data_.Path().string());
    const std::string uid = "samecounter1";
    game.save.Save(uid, RecordText(2, 0));
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return game.save.GetStats().acknowledged == 1; }, 300));
    proxy.SetMode(FaultProxy::Mode::Status500);
    game.save.Save(uid, RecordText(2, 50));
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return game.save.RetryIn(uid) >= 0; }, 300));
    proxy.SetMode(FaultProxy::Mode::Forward);
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return !game.save.Busy(uid); }, 300));
    EXPECT_EQ(GoldOf(*ServerRecord(game.engine, server_->BaseUrl(), uid)), 50);
}

TEST_F(CloudSaveTest, NoUserIdNoPost) {
    FaultProxy proxy(server_->BaseUrl());
    GameContext game(proxy.BaseUrl(), data_.Path().string());
    game.save.Save("", RecordText(2, 0));
    RunFrames(game.engine, 30);
    EXPECT_EQ(proxy.Requests("/runner/save.php"), 0);
    EXPECT_EQ(game.save.GetStats().posts, 0u);
}

// The child half of the kill test, run as a process of its own (see below).
TEST(CloudSaveKilledChild, SavesThenWaitsToBeKilled) {
    const char* dir = std::getenv("RUNNER_TEST_CHILD_DATA");
    const char* url = std::getenv("RUNNER_TEST_CHILD_URL");
    if (!dir || !url) GTEST_SKIP() << "run by KilledWithSavesUnsentSendsThemAtTheNextStart";
    GameContext game(url, dir);
    for (unsigned counter = 2; counter <= 4; ++counter)
        game.save.Save("killedgame01", RecordText(counter, static_cast<int>(counter) * 111));
    RunFrames(game.engine, 5);
    std::cout << "SAVED" << std::endl;
    while (true)
        RunFrames(game.engine, 30);
}

TEST_F(CloudSaveTest, KilledWithSavesUnsentSendsThemAtTheNextStart) {
    // The first run's saves hang on a silent server; it is killed with SIGKILL.
    FaultProxy silent;
    silent.SetMode(FaultProxy::Mode::Silent);
    const std::string data = data_.Path().string();
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    // Everything the child needs is made before fork: other threads run, and
    // between fork and exec only async-signal-safe calls are safe.
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=CloudSaveKilledChild.SavesThenWaitsToBeKilled";
    std::string envData = "RUNNER_TEST_CHILD_DATA=" + data;
    std::string envUrl = "RUNNER_TEST_CHILD_URL=" + silent.BaseUrl();
    std::vector<char*> argv{self.data(), filter.data(), nullptr};
    std::vector<char*> envp{envData.data(), envUrl.data()};
    for (char** e = environ; *e != nullptr; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execve(self.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string said;
    char buffer[256];
    while (said.find("SAVED") == std::string::npos) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        said.append(buffer, static_cast<size_t>(n));
    }
    // Killed once its posts are on their way and still unanswered.
    for (int i = 0; i < 500 && silent.Requests("/runner/save.php") < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(out[0]);
    ASSERT_NE(said.find("SAVED"), std::string::npos) << said;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(silent.Requests("/runner/save.php"), 3) << "each save went at once, and none was answered";

    // The next start: the unsent newest text is sent before anything else reads the server.
    GameContext game(server_->BaseUrl(), data);
    ASSERT_TRUE(game.save.PendingText("killedgame01").has_value());
    game.save.ResendPending();
    ASSERT_TRUE(RunFramesUntil(
        game.engine, [&] { return game.save.GetStats().acknowledged == 1; }, 300));
    const auto record = ServerRecord(game.engine, server_->BaseUrl(), "killedgame01");
    ASSERT_TRUE(record);
    EXPECT_EQ(CloudSave::ReadCheckId(*record), 4u);
    EXPECT_EQ(GoldOf(*record), 444);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(CloudSave::kPendingUsersKey));
}

}  // namespace
