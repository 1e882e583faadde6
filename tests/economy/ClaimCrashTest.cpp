// A claim killed with SIGKILL pays its reward once or not at all. The test re-runs
// its own executable as a player child that, day after day on the server clock,
// completes the day's one mission and claims it, and after a restart taps claim
// again on the day it was on (as a player would); the parent kills it at random
// moments, 30 times. After each kill the stored record may hold at most the
// rewards of the claims the stored missions mark as claimed: a reward credited
// for a claim that is not marked would be paid again by the next tap.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "economy/Mission.h"
#include "economy/MissionController.h"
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

constexpr const char* kEnvFolder = "RUNNER_CLAIM_CRASH_FOLDER";
constexpr const char* kUser = "claimer";
constexpr const char* kDayKey = "ClaimCrashDay";  // the child's day, kept with the game's keys
constexpr int kReward = 300;
const char* kTable = R"({"Items":[
  {"id":0,"description":"Text_50000","targetCount":1,"rewardID":"0","rewardCount":"300"},
  {"id":99,"description":"Text_50010","targetCount":0,"rewardID":"1","rewardCount":"30"}]})";

DateTime Day(int d) {
    DateTime t{};
    TimeController::MakeDateTime(2026, 1, 1, 12, 0, 0, t);
    return t + std::chrono::days{d};
}

class ClaimChild : public ::testing::Environment {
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
        users.SetNetDataSink([](const std::string&) {});
        if (!users.InitUserData(engine::PlayerPrefs::GetString(std::string("data_") + kUser))) _exit(4);
        MissionController& missions = MissionController::Instance();
        missions.LoadFromText(kTable);
        missions.showReward = [](const std::vector<Reward>&, BoxType) {};
        for (;;) {
            const int day = engine::PlayerPrefs::GetInt(kDayKey, 0);
            TimeController::Instance().InitTime(Day(day));
            std::vector<Mission> list = missions.GetMission();
            if (list.empty()) _exit(5);
            if (!list[0].IsComplete()) gm->RecordEndlessData(10.0f, 1);
            gm->GetMissionReward(list[0].rewardList, list[0].id);
            engine::PlayerPrefs::SetInt(kDayKey, day + 1);
            if (::write(201, &day, sizeof day) != sizeof day) _exit(6);
        }
    }
};
[[maybe_unused]] ::testing::Environment* const kChild = ::testing::AddGlobalTestEnvironment(new ClaimChild);

struct ChildRun {
    pid_t pid = -1;
    int ackFd = -1;
};

ChildRun StartChild(const std::filesystem::path& folder) {
    const engine::test::SelfChild c = engine::test::StartSelfAsChild("ClaimCrash.*", kEnvFolder, folder.string(), 201);
    return {c.pid, c.readFd};
}

int ReadAcks(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return 0;
    int buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n <= 0 ? 0 : static_cast<int>(n / static_cast<ssize_t>(sizeof(int)));
}

TEST(ClaimCrash, AKilledClaimPaysOnceOrNotAtAll) {
    engine::test::TempFolder folder;
    {
        engine::Engine engine;
        engine::Application::SetDataPath(folder.Path().string());
        engine::Node::Create("GameManager")->AddComponent<GameManager>()->UserID = kUser;
        ASSERT_TRUE(UserController::Instance().InitUserData(""));
    }
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int lost = 0, claims = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildRun child = StartChild(folder.Path());
        ASSERT_GT(child.pid, 0);
        int acks = 0;
        const auto started = std::chrono::steady_clock::now();
        while (acks == 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
            acks += ReadAcks(child.ackFd, 100);
        ASSERT_GT(acks, 0) << "the child never claimed";
        const auto killAt = std::chrono::steady_clock::now() +
                            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(rng));
        while (std::chrono::steady_clock::now() < killAt)
            acks += ReadAcks(child.ackFd, 1);
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ::close(child.ackFd);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped, status " << status;
        claims += acks;

        engine::SettingsStore store(folder.Path());
        UserInfo record;
        ASSERT_TRUE(engine::FromJson(store.GetString(std::string("data_") + kUser), record));
        TodayMission today;
        const std::string stored = store.GetString(std::string("TodayMissions") + kUser);
        if (!stored.empty()) {
            ASSERT_TRUE(engine::FromJson(stored, today));
        }
        // Days before the stored day were claimed (marked) before it moved on;
        // the stored day's mission may be marked already.
        const int day = store.GetInt(kDayKey, 0);
        const bool todayMarked = !today.missions.empty() && today.missions[0].isRewardReceived &&
                                 store.GetString(std::string("CheckDate_MissionStatus") + kUser) ==
                                     TimeController::FormatDate(Day(day));
        const int marked = day + (todayMarked ? 1 : 0);
        ASSERT_LE(record.totalGold, kReward * marked) << "a reward was paid for a claim not marked: paid twice";
        lost = marked - record.totalGold / kReward;
        ASSERT_EQ(record.totalGold % kReward, 0);
    }
    std::printf("30 kills, %d claims acknowledged, %d claims marked but not paid\n", claims, lost);
}

}  // namespace
