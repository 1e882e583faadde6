// A level-up killed with SIGKILL right after the tap: the test re-runs its own
// executable as a player child that loads the record from its local copy and
// levels up every building of both parks one step at a time, reporting each
// step that returned through a pipe; the parent kills it at random moments.
// After each kill the local copy must read back whole with each building's
// level matching the currencies spent and the coefficients raised: the old
// level with the old money or the new level with the new, never the money
// spent without the level.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "park/ParkController.h"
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

constexpr const char* kEnvFolder = "RUNNER_PARK_CRASH_FOLDER";
constexpr int kAckFd = 201;
constexpr const char* kUser = "park-user";
constexpr int kGold = 10'000'000, kBricks = 1'000'000;
constexpr int kFun = 10, kFood = 6;

ParkBuildingInfo Row(bool fun, int level) {
    return fun ? ParkBuildingInfo{level, 300 * (level + 1), 5 * level, level + 1}
               : ParkBuildingInfo{level, 200 * (level + 1), 3 * level, 2};
}

void FillTables() {
    ParkController& parks = ParkController::Instance();
    parks.funBuildingInfoList.clear();
    parks.foodBuildingInfoList.clear();
    for (int l = 0; l < 5; ++l) {
        parks.funBuildingInfoList.push_back(Row(true, l));
        parks.foodBuildingInfoList.push_back(Row(false, l));
    }
}

int LevelOf(const std::vector<int>& levels, int i) {
    return i < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(i)] : 0;
}

// The child: the record as the login loads it, then level-ups until all are done.
class ParkChild : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* folder = std::getenv(kEnvFolder);
        if (!folder) return;
        engine::Log::Logger().set_level(spdlog::level::off);
        engine::Engine engine;
        engine::Application::SetDataPath(folder);
        auto* gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = kUser;
        if (!UserController::Instance().InitUserData(engine::PlayerPrefs::GetString(std::string("data_") + kUser)))
            _exit(4);
        FillTables();
        for (int b = 0; b < kFun + kFood; ++b) {
            const bool fun = b < kFun;
            const int index = fun ? b : b - kFun;
            while ((fun ? gm->GetFunBuildingLevel(index) : gm->GetFoodBuildingLevel(index)) < 5) {
                // The tap's transaction; its return is the moment the player saw it.
                if (!(fun ? gm->FunBuildingLevelUp(index) : gm->FoodBuildingLevelUp(index))) _exit(5);
                const uint8_t ack = 1;
                if (::write(kAckFd, &ack, 1) != 1) _exit(5);
            }
        }
        _exit(6);
    }
};
[[maybe_unused]] ::testing::Environment* const kChild = ::testing::AddGlobalTestEnvironment(new ParkChild);

pid_t StartChild(const std::filesystem::path& folder, int& ackFd) {
    const engine::test::SelfChild c =
        engine::test::StartSelfAsChild("ParkLevelUpCrash.*", kEnvFolder, folder.string(), kAckFd);
    ackFd = c.readFd;
    return c.pid;
}

size_t ReadAcks(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return 0;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

TEST(ParkLevelUpCrash, AKilledLevelUpNeverLeavesMoneySpentWithoutTheLevel) {
    engine::test::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::vector<int> startFun;
    {
        engine::Engine engine;
        engine::Application::SetDataPath(folder.Path().string());
        engine::Node::Create("GameManager")->AddComponent<GameManager>()->UserID = kUser;
        UserController& users = UserController::Instance();
        ASSERT_TRUE(users.InitUserData(""));
        users.userInfo.totalGold = kGold;
        users.userInfo.totalBrick = kBricks;
        users.SaveUserRecord();
        startFun = users.userInfo.funBuildingCurLevel;  // fun 4 starts at level 5
    }
    int startLevels = 0;
    for (int l : startFun)
        startLevels += l;
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    size_t held = 0;  // level-ups the stored record holds
    int rounds = 0, inFlight = 0;
    for (; rounds < 60 && held < static_cast<size_t>((kFun + kFood) * 5 - startLevels); ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds));
        int ackFd = -1;
        const pid_t pid = StartChild(folder.Path(), ackFd);
        ASSERT_GT(pid, 0);
        size_t acks = 0;
        const auto killAt =
            std::chrono::steady_clock::now() + std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(rng));
        while (std::chrono::steady_clock::now() < killAt)
            acks += ReadAcks(ackFd, 1);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (size_t n = ReadAcks(ackFd, 0))
            acks += n;
        ::close(ackFd);
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 6;
        ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << "status " << status;

        engine::SettingsStore store(folder.Path());
        UserInfo found;
        const engine::JsonResult read = engine::FromJson(store.GetString(std::string("data_") + kUser), found);
        ASSERT_TRUE(read) << "the record does not read back whole: " << read.Error();
        // What the levels found cost, step by step from the start.
        long long gold = kGold, bricks = kBricks;
        int score = 0, goldBonus = 0, levels = 0;
        for (int b = 0; b < kFun + kFood; ++b) {
            const bool fun = b < kFun;
            const int index = fun ? b : b - kFun;
            const int level = LevelOf(fun ? found.funBuildingCurLevel : found.foodBuildingCurLevel, index);
            const int from = fun ? LevelOf(startFun, index) : 0;
            ASSERT_LE(level, 5);
            for (int l = from; l < level; ++l) {
                const ParkBuildingInfo row = Row(fun, l);
                gold -= row.goldCost;
                bricks -= row.brickCost;
                (fun ? score : goldBonus) += row.gain;
            }
            levels += level - from;
        }
        ASSERT_EQ(found.totalGold, gold) << "gold does not match the levels";
        ASSERT_EQ(found.totalBrick, bricks) << "bricks do not match the levels";
        ASSERT_EQ(found.scoreCoefficient, score);
        ASSERT_EQ(found.goldCoefficient, goldBonus);
        const size_t now = static_cast<size_t>(levels);
        ASSERT_GE(now, held + acks) << "an acknowledged level-up was lost";
        ASSERT_LE(now, held + acks + 1) << "more than the level-up in flight";
        if (now > held + acks) ++inFlight;
        held = now;
    }
    std::printf("%d rounds, %zu level-ups held, %d in-flight level-ups found saved\n", rounds, held, inFlight);
}

}  // namespace
