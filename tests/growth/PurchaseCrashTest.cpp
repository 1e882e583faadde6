// A purchase killed at any moment: the test re-runs its own executable as a
// player child that buys every item of the equipment table one after another
// (one save per purchase) and kills it with SIGKILL at random moments, 12
// times, each new child going on from the stored record. After each kill the
// stored record must read back whole, and its currencies must be exactly the
// starting ones less the prices of the items it owns: either a purchase is
// stored with its price or not at all.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "growth/EquipController.h"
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

constexpr const char* kEnvFolder = "RUNNER_PURCHASE_CRASH_FOLDER";
constexpr const char* kUser = "buyer";
constexpr int kGold = 5000000;
constexpr int kDiamond = 100000;
constexpr int kReadyFd = 202;  // the child's end of the "record loaded" pipe

// The child: load the stored record as the login does, then buy until killed.
class BuyerChild : public ::testing::Environment {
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
        gm->InitRoleData();
        const char ready = 1;
        if (::write(kReadyFd, &ready, 1) != 1) _exit(5);
        // A little pause between purchases spreads them over the kill window.
        for (EquipInfo& e : EquipController::Instance().Items())
            if (!e.unlock) {
                gm->PurchaseEquip(e.equipID);
                ::usleep(300);
            }
        _exit(6);  // everything bought
    }
};
[[maybe_unused]] ::testing::Environment* const kChild = ::testing::AddGlobalTestEnvironment(new BuyerChild);

struct ChildRun {
    pid_t pid = -1;
    int readyFd = -1;
};

ChildRun StartChild(const std::filesystem::path& folder) {
    const engine::test::SelfChild c =
        engine::test::StartSelfAsChild("PurchaseCrash.*", kEnvFolder, folder.string(), kReadyFd);
    return {c.pid, c.readFd};
}

TEST(PurchaseCrash, AKilledPurchaseLeavesTheOldStateOrTheNewWithMatchingCurrencies) {
    engine::test::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::map<int, std::pair<int, int>> prices;  // id -> (price, currency)
    {
        // A new player with money enough for the whole table.
        engine::Engine engine;
        engine::Application::SetDataPath(folder.Path().string());
        auto* gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = kUser;
        UserController::Instance().SetNetDataSink([](const std::string&) {});
        ASSERT_TRUE(UserController::Instance().InitUserData(""));
        gm->SetTotalGold(kGold);
        gm->SetTotalDiamond(kDiamond);
        gm->InitRoleData();
        for (const EquipInfo& e : EquipController::Instance().Items())
            prices[e.equipID] = {e.unlock ? 0 : e.price, e.priceType};
    }
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    size_t owned = 0;
    int killed = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const ChildRun child = StartChild(folder.Path());
        const pid_t pid = child.pid;
        ASSERT_GT(pid, 0);
        // Killed at a random moment once the child has loaded the record and
        // started buying (a busy machine may take long to start it).
        pollfd p{child.readyFd, POLLIN, 0};
        ::poll(&p, 1, 20000);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 25000)(rng)));
        ::kill(pid, SIGKILL);
        ::close(child.readyFd);
        int status = 0;
        ::waitpid(pid, &status, 0);

        engine::SettingsStore store(folder.Path());
        UserInfo found;
        const engine::JsonResult read = engine::FromJson(store.GetString(std::string("data_") + kUser), found);
        ASSERT_TRUE(read) << "the record does not read back whole: " << read.Error();
        int gold = kGold, diamond = kDiamond;
        for (const CurEquipInfo& e : found.curEquipData) {
            ASSERT_TRUE(prices.count(e.equipID)) << e.equipID;
            const auto [price, currency] = prices[e.equipID];
            (currency == 0 ? gold : diamond) -= price;
        }
        EXPECT_EQ(found.totalGold, gold) << "gold does not match the items owned";
        EXPECT_EQ(found.totalDiamond, diamond) << "diamonds do not match the items owned";
        EXPECT_GE(found.curEquipData.size(), owned) << "a stored purchase was lost";
        owned = found.curEquipData.size();
        if (WIFEXITED(status) && WEXITSTATUS(status) == 6) break;  // all bought before the kill
        killed += WIFSIGNALED(status) ? 1 : 0;
    }
    EXPECT_GT(owned, 6u) << "no purchase was ever stored";
    EXPECT_GT(killed, 1) << "the children were not killed while buying";
    std::printf("%d kills, %zu items owned after them\n", killed, owned);
}

}  // namespace
