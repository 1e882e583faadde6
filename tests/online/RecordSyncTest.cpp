// The booted game's record and the cloud save together: a change of the
// player's gold made through the manager reaches the real game server on
// loopback, signed, as the same text the settings store holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "online/CloudSave.h"
#include "online/HttpManager.h"
#include "online/ServerSettings.h"
#include "platform/data/Json.h"
#include "tests/harness/BootedGame.h"
#include "tests/harness/TempFolder.h"
#include "tests/online/support/Frames.h"
#include "tests/platform/net/support/RunnerServerProcess.h"

namespace {

using engine::test::BootedGame;
using engine::test::TempFolder;
using net_test::RunnerServerProcess;
using online_test::RunFramesUntil;

struct GoldAndCounter {
    int checkID = -1;
    int totalGold = -1;
    RUNNER_FIELDS(checkID, totalGold);
};

TEST(RecordSyncTest, AGoldChangeThroughTheManagerIsStoredOnTheServer) {
    TempFolder serverDir("record-sync-server");
    RunnerServerProcess server(serverDir.Path().string());
    ASSERT_TRUE(server.Start());

    BootedGame game;
    game.Start();
    ASSERT_TRUE(ServerSettings::Current().Set(server.BaseUrl(), ServerSettings::kDefaultSalt));
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    gm->UserID = "recordsync1";
    // What the login does for a player the server does not know yet.
    ASSERT_TRUE(UserController::Instance().InitUserData(""));
    gm->SetTotalGold(gm->TotalGold() + 125);
    const int expectedGold = gm->TotalGold();

    CloudSave& save = CloudSave::Instance();
    ASSERT_TRUE(RunFramesUntil(
        game.GetEngine(), [&] { return !save.Busy("recordsync1"); }, 600));
    EXPECT_EQ(save.PendingText("recordsync1"), std::nullopt) << "the server never acknowledged the save";

    // Read the server's copy back through the game's own request layer.
    engine::HttpForm form;
    form.AddField("uid", "recordsync1");
    std::optional<std::string> stored;
    bool done = false;
    Zentra::HttpManager::Post<std::string>(
        server.BaseUrl() + "/runner/load.php", form,
        [&](const std::string& text) {
            stored = text;
            done = true;
        },
        [&](int, const std::string&) { done = true; }, 10);
    ASSERT_TRUE(RunFramesUntil(
        game.GetEngine(), [&] { return done; }, 600));
    ASSERT_TRUE(stored.has_value());
    GoldAndCounter record;
    ASSERT_TRUE(engine::FromJson(*stored, record)) << *stored;
    EXPECT_EQ(record.totalGold, expectedGold);
    EXPECT_GE(record.checkID, 1);
    EXPECT_EQ(*stored, UserController::Instance().LastSavedText()) << "the server holds another text";
}

}  // namespace
