// Crash safety of the player record. The test re-runs its own executable as a
// player child that loads the record the way the login does (from the local copy)
// and changes it in a loop, one save per change, reporting each change that
// returned through a pipe; the parent kills it with SIGKILL at random moments, 30
// times. After each kill the local copy must read back whole and hold every
// reported change: exactly those, plus at most the one in flight.
//
// Each save raises the record's counter by one, so the counter tells how many
// changes a record holds, and the record those changes make is known.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Json.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/SettingsStore.h"
#include "tests/harness/SelfChild.h"
#include "tests/harness/TempFolder.h"


namespace {

constexpr const char* kEnvFolder = "RUNNER_RECORD_CRASH_FOLDER";
constexpr int kAckFd = 201;  // the child's end of the acknowledgement pipe
constexpr const char* kUser = "crash-user";
// A new player's record carries counter 2 once its first login has saved it;
// each change after that raises it by one.
constexpr uint64_t kStartCounter = 2;

// Change i of the sequence, made through the game's own setters; each saves once.
void ApplyChange(GameManager& gm, UserController& users, uint64_t i) {
    switch (i % 5) {
        case 0:
            gm.SetTotalGold(gm.TotalGold() + static_cast<int>(i % 97) + 1);
            break;
        case 1:
            users.SetTotalPropCount(static_cast<int>(i % 4), 1);
            break;
        case 2:
            users.GetReward(100 + static_cast<int>(i % 12), 3);
            break;
        case 3:
            users.SetHighestScore(static_cast<int>(i) * 10);
            break;
        case 4:
            users.SetCurEquipLevel(100 * static_cast<int>(i % 6 + 1), static_cast<int>(i), true);
            break;
    }
}

// The record after the first n changes, made the same way in a scratch engine
// (whose store sits in its own folder).
UserInfo Expected(uint64_t n, const UserInfo& start) {
    engine::test::TempFolder scratch;
    engine::Engine engine;
    engine::Application::SetDataPath(scratch.Path().string());
    auto* gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
    gm->UserID = kUser;
    UserController& users = UserController::Instance();
    users.InitUserData(engine::ToJson(start));
    for (uint64_t i = 0; i < n; ++i)
        ApplyChange(*gm, users, i);
    return users.userInfo;
}

// The child: load the record as the login does, then change it until killed.
class PlayerChild : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* folder = std::getenv(kEnvFolder);
        if (!folder) return;
        engine::Log::Logger().set_level(spdlog::level::off);
        engine::Engine engine;
        engine::Application::SetDataPath(folder);
        auto* gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = kUser;
        UserController& users = UserController::Instance();
        if (!engine::PlayerPrefs::Store().IsPersistent()) _exit(3);
        if (!users.InitUserData(engine::PlayerPrefs::GetString(std::string("data_") + kUser))) _exit(4);
        // The start counter + the changes made so far.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (uint64_t i = users.userInfo.checkID - kStartCounter; std::chrono::steady_clock::now() < giveUp;
             ++i) {
            ApplyChange(*gm, users, i);
            if (::write(kAckFd, &i, sizeof i) != sizeof i) _exit(5);
        }
        _exit(6);
    }
};
[[maybe_unused]] ::testing::Environment* const kChild = ::testing::AddGlobalTestEnvironment(new PlayerChild);

struct ChildRun {
    pid_t pid = -1;
    int ackFd = -1;
};

ChildRun StartChild(const std::filesystem::path& folder) {
    const engine::test::SelfChild c =
        engine::test::StartSelfAsChild("RecordCrash.*", kEnvFolder, folder.string(), kAckFd);
    return {c.pid, c.readFd};
}

bool ReadAcks(int fd, std::vector<uint64_t>& acks, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    uint64_t buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    acks.insert(acks.end(), buffer, buffer + n / static_cast<ssize_t>(sizeof(uint64_t)));
    return true;
}

TEST(RecordCrash, EveryAcknowledgedChangeSurvivesKill9) {
    engine::test::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    UserInfo start;
    {
        // A new player's first login, as the game makes it.
        engine::Engine engine;
        engine::Application::SetDataPath(folder.Path().string());
        engine::Node::Create("GameManager")->AddComponent<GameManager>()->UserID = kUser;
        ASSERT_TRUE(UserController::Instance().InitUserData(""));
        start = UserController::Instance().userInfo;
        ASSERT_EQ(start.checkID, kStartCounter);
    }
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    uint64_t applied = 0;  // changes the stored record holds
    int inFlightFound = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", changes so far " + std::to_string(applied));
        ChildRun child = StartChild(folder.Path());
        ASSERT_GT(child.pid, 0);
        std::vector<uint64_t> acks;
        const auto started = std::chrono::steady_clock::now();
        // Every third round kills at any moment, maybe while the record loads; the
        // others once changes are under way.
        auto killAt = started + std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng));
        if (round % 3 != 0) {
            while (acks.empty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
                ReadAcks(child.ackFd, acks, 100);
            ASSERT_FALSE(acks.empty()) << "the child never acknowledged a change";
            killAt = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng));
        }
        while (std::chrono::steady_clock::now() < killAt)
            ReadAcks(child.ackFd, acks, 1);
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        while (ReadAcks(child.ackFd, acks, 0)) {
        }
        ::close(child.ackFd);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped, status " << status;
        for (std::size_t i = 0; i < acks.size(); ++i)
            ASSERT_EQ(acks[i], applied + i) << "changes are acknowledged in order, from the stored count";
        const uint64_t acknowledged = applied + acks.size();

        engine::SettingsStore store(folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        UserInfo found;
        const engine::JsonResult read =
            engine::FromJson(store.GetString(std::string("data_") + kUser), found);
        ASSERT_TRUE(read) << "the record does not read back whole: " << read.Error();
        const uint64_t held = found.checkID - kStartCounter;
        ASSERT_GE(held, acknowledged) << "an acknowledged change was lost";
        ASSERT_LE(held, acknowledged + 1) << "more than the change in flight";
        ASSERT_EQ(found, Expected(held, start)) << "the record is not the one its changes make";
        if (held > acknowledged) ++inFlightFound;
        applied = held;
    }
    std::printf("30 kills, %llu changes held, %d in-flight changes found saved\n",
                static_cast<unsigned long long>(applied), inFlightFound);
}

}  // namespace
