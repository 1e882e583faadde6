// The login frame against the real game server on loopback: a new player, a
// returning one, ids typed on the switch panel, a version too old, the server
// clock, and a server that answers 500 or garbage; plus the rules of the
// remembered ids and of the time reply.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "ui/CommonTipFrameWrapper.h"
#include "ui/GuiController.h"
#include "online/CloudSave.h"
#include "online/HttpManager.h"
#include "online/LoginFrameWrapper.h"
#include "online/ServerSettings.h"
#include "online/UserIdList.h"
#include "core/TimeController.h"
#include "platform/net/HttpClient.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/harness/BootedGame.h"
#include "tests/harness/TempFolder.h"
#include "tests/online/support/Frames.h"
#include "tests/platform/net/support/FaultProxy.h"
#include "tests/platform/net/support/RunnerServerProcess.h"

namespace {

using engine::PlayerPrefs;
using engine::test::BootedGame;
using engine::test::TempFolder;
using net_test::FaultProxy;
using net_test::RunnerServerProcess;
using online_test::RecordText;
using online_test::RunFramesUntil;

struct Gold {
    int checkID = -1;
    int totalGold = -1;
    RUNNER_FIELDS(checkID, totalGold);
};

// A game booted to its login frame, pointed at `baseUrl`.
class LoginGame {
  public:
    explicit LoginGame(const std::string& baseUrl) : game_(BootedGame::Options{.startRun = false}) {
        game_.Start();
        ServerSettings::Current().Set(baseUrl, ServerSettings::kDefaultSalt);
    }

    engine::Engine& GetEngine() { return game_.GetEngine(); }

    // Frames until the login frame is up and wired; null when it never came.
    LoginFrameWrapper* Frame(int maxFrames = 120) {
        LoginFrameWrapper* frame = nullptr;
        RunFramesUntil(
            GetEngine(),
            [&] {
                GameManager* gm = GameManager::Instance();
                frame = gm ? dynamic_cast<LoginFrameWrapper*>(gm->GetFrameWrapper()) : nullptr;
                return frame && frame->IsWired();
            },
            maxFrames);
        return frame && frame->IsWired() ? frame : nullptr;
    }

    // Loads the login scene again (the frame reads the stored consent and ids as
    // it starts) and waits for its new login frame.
    LoginFrameWrapper* Restart() {
        GameManager* gm = GameManager::Instance();
        const GuiFrameWrapper* old = gm ? gm->GetFrameWrapper() : nullptr;
        engine::Engine::Current().Scenes().LoadSceneImmediate("SceneLogin");
        LoginFrameWrapper* frame = nullptr;
        RunFramesUntil(
            GetEngine(),
            [&] {
                GameManager* m = GameManager::Instance();
                frame = m ? dynamic_cast<LoginFrameWrapper*>(m->GetFrameWrapper()) : nullptr;
                return frame && frame != old && frame->IsWired();
            },
            120);
        return frame && frame != old ? frame : nullptr;
    }

    engine::Node* Element(const std::string& name) {
        LoginFrameWrapper* f = Frame();
        if (!f) return nullptr;
        auto it = f->Elements().find(name);
        return it == f->Elements().end() ? nullptr : it->second;
    }
    bool Shown(const std::string& name) {
        engine::Node* n = Element(name);
        return n && n->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& name) {
        engine::Node* n = Element(name);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : std::string();
    }
    // Presses a button of the frame as its click would.
    void Click(const std::string& name) {
        engine::Node* n = Element(name);
        ASSERT_NE(n, nullptr) << name;
        auto* b = n->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << name;
        Frame()->OnButtonClick(b);
    }
    void RunFramesFor(int frames) { online_test::RunFrames(GetEngine(), frames); }
    bool Until(const std::function<bool()>& done, int maxFrames = 600) {
        return RunFramesUntil(GetEngine(), done, maxFrames);
    }
    bool InPark() {
        return Until([] {
            GameManager* gm = GameManager::Instance();
            return gm && engine::Engine::Current().Scenes().ActiveSceneName() == "ScenePlayground" &&
                   !gm->IsChangingScene();
        });
    }
    // Whether a message box over the frame shows the text of `key`.
    bool MessageShown(const std::string& key) {
        GameManager* gm = GameManager::Instance();
        if (!gm || !gm->guiCtrl) return false;
        const std::string wanted = gm->GetLanguage(key);
        for (engine::Node* overlay : gm->guiCtrl->Overlays()) {
            if (!overlay->GetComponent<CommonTipFrameWrapper>()) continue;
            std::vector<engine::Text*> texts;
            overlay->GetComponentsInChildren(texts);
            for (engine::Text* t : texts)
                if (t->GetText() == wanted) return true;
        }
        return false;
    }

  private:
    BootedGame game_;
};

// The record the server holds for uid, read through the game's request layer.
std::optional<std::string> ServerRecord(engine::Engine& engine, const std::string& base, const std::string& uid) {
    engine::HttpForm form;
    form.AddField("uid", uid);
    std::optional<std::string> stored;
    bool done = false;
    Zentra::HttpManager::Post<std::string>(
        base + "/runner/load.php", form,
        [&](const std::string& text) {
            stored = text;
            done = true;
        },
        [&](int, const std::string&) { done = true; });
    RunFramesUntil(engine, [&] { return done; }, 600);
    return stored;
}

class LoginFlowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    TempFolder serverDir{"login-server"};
    RunnerServerProcess server{serverDir.Path().string(), {"--video-url", "https://video.example.com/intro.mp4"}};
};

TEST_F(LoginFlowTest, ANewPlayerAcceptsGetsAnIdAndReachesTheParkWithTheRecordOnTheServer) {
    LoginGame game(server.BaseUrl());
    ASSERT_NE(game.Frame(), nullptr);
    // Fresh device: the agreement panel is up and logging in is refused.
    EXPECT_TRUE(game.Shown("Xieyi"));
    game.Click("LoginBtn");
    EXPECT_TRUE(game.MessageShown("Text_22220"));
    EXPECT_FALSE(game.Frame()->StepRunning());

    game.Click("Agree");
    EXPECT_FALSE(game.Shown("Xieyi"));
    EXPECT_EQ(PlayerPrefs::GetInt("PrivateCheck"), 1);

    // No stored id: the server issues one, remembered on the device.
    game.Click("LoginBtn");
    ASSERT_TRUE(game.Until([&] { return game.Shown("RegisterSuccessBg"); }));
    const std::string uid = game.TextOf("RegisterSuccess_Text");
    ASSERT_FALSE(uid.empty());
    EXPECT_EQ(PlayerPrefs::GetString("UserID"), uid);
    EXPECT_EQ(GameManager::Instance()->UserID, uid);

    game.Click("RegisterSuccessBtn");
    EXPECT_TRUE(game.Shown("LoginBarFrameBg"));
    EXPECT_FALSE(game.Shown("LoginBtn"));
    ASSERT_TRUE(game.InPark());
    GameManager* gm = GameManager::Instance();
    EXPECT_TRUE(gm->IsVideo);
    EXPECT_EQ(gm->VideoURL, "https://video.example.com/intro.mp4");

    ASSERT_TRUE(game.Until([&] { return !CloudSave::Instance().Busy(uid); }));
    const std::optional<std::string> stored = ServerRecord(game.GetEngine(), server.BaseUrl(), uid);
    ASSERT_TRUE(stored.has_value()) << "the new player's record is not on the server";
    Gold g;
    ASSERT_TRUE(engine::FromJson(*stored, g));
    EXPECT_GE(g.checkID, 1);
}

TEST_F(LoginFlowTest, AReturningPlayerGetsTheServersRecordAndTheAgreementIsNotAskedAgain) {
    LoginGame game(server.BaseUrl());
    // The server knows the player, with 321 gold at counter 7.
    const std::string id = "returning1";
    CloudSave::Instance().Save(id, RecordText(7, 321));
    ASSERT_TRUE(game.Until([&] { return !CloudSave::Instance().Busy(id); }));
    ASSERT_EQ(CloudSave::Instance().PendingText(id), std::nullopt);

    PlayerPrefs::SetInt("PrivateCheck", 1);
    PlayerPrefs::SetString("UserID", id + "|other1");
    // The frame reads the consent as it starts: restart the login scene.
    ASSERT_NE(game.Restart(), nullptr);
    EXPECT_FALSE(game.Shown("Xieyi"));

    const auto start = std::chrono::steady_clock::now();
    game.Click("LoginBtn");
    ASSERT_TRUE(game.Until([] {
        GameManager* gm = GameManager::Instance();
        return gm && gm->IsChangingScene();
    }));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("returning player's login on loopback, button to park loading: %.1f ms\n", ms);
    ASSERT_TRUE(game.InPark());
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->UserID, id);
    EXPECT_EQ(gm->TotalGold(), 321);
    EXPECT_EQ(PlayerPrefs::GetString("UserID"), id + "|other1");
}

TEST_F(LoginFlowTest, TypedIdsAreCheckedOnTheServerAndRememberedMostRecentFirst) {
    LoginGame game(server.BaseUrl());
    CloudSave::Instance().Save("known1", RecordText(3, 10));
    ASSERT_TRUE(game.Until([&] { return !CloudSave::Instance().Busy("known1"); }));
    PlayerPrefs::SetInt("PrivateCheck", 1);
    PlayerPrefs::SetString("UserID", "a1|b1|known1");
    ASSERT_NE(game.Restart(), nullptr);

    game.Click("SwitchBtn");
    ASSERT_TRUE(game.Shown("SwitchUserIDBg"));
    auto* field = game.Element("SwitchUserIDInputField")->GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), "a1");
    // The dropdown lists the stored ids in order; choosing one fills the field.
    auto* dropdown = game.Element("SwitchUserDropdown")->GetComponent<engine::Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    ASSERT_EQ(dropdown->Options().size(), 3u);
    EXPECT_EQ(dropdown->Options()[2].text, "known1");
    dropdown->SetValue(1);
    EXPECT_EQ(field->GetText(), "b1");

    // An id the server does not know: a message, nothing stored, no chain.
    field->SetText("nosuchplayer9");
    game.Click("SwitchLoginBtn");
    ASSERT_TRUE(game.Until([&] { return game.MessageShown("Text_00157"); }));
    EXPECT_EQ(PlayerPrefs::GetString("UserID"), "a1|b1|known1");
    EXPECT_TRUE(game.Shown("SwitchUserIDBg"));
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "SceneLogin");

    // An empty field is refused at once.
    field->SetText("");
    game.Click("SwitchLoginBtn");
    EXPECT_FALSE(game.Frame()->StepRunning());
    EXPECT_TRUE(game.MessageShown("Text_00156"));

    // A known id moves to the front and logs in.
    field->SetText("known1");
    game.Click("SwitchLoginBtn");
    ASSERT_TRUE(game.InPark());
    EXPECT_EQ(PlayerPrefs::GetString("UserID"), "known1|a1|b1");
    EXPECT_EQ(GameManager::Instance()->TotalGold(), 10);
}

// A save the server keeps refusing stays unacknowledged: at login its text,
// with a higher counter than the server's copy, wins and is posted again.
TEST_F(LoginFlowTest, AnUnsentLocalRecordNewerThanTheServersWinsAndIsPosted) {
    FaultProxy proxy(server.BaseUrl());
    LoginGame game(proxy.BaseUrl());
    const std::string id = "localwins1";
    CloudSave::Instance().Save(id, RecordText(4, 100));
    ASSERT_TRUE(game.Until([&] { return !CloudSave::Instance().Busy(id); }));
    proxy.SetReply("/runner/save.php", 503, R"({"err":503,"data":"storage unavailable"})");
    CloudSave::Instance().Save(id, RecordText(5, 555));
    game.RunFramesFor(10);
    ASSERT_TRUE(CloudSave::Instance().PendingText(id).has_value());

    PlayerPrefs::SetInt("PrivateCheck", 1);
    PlayerPrefs::SetString("UserID", id);
    ASSERT_NE(game.Restart(), nullptr);
    const int loadsBefore = proxy.Requests("/runner/load.php");
    game.Click("LoginBtn");
    ASSERT_TRUE(game.Until([&] { return proxy.Requests("/runner/load.php") > loadsBefore; }, 2000))
        << "the login reads the server's copy once the outbox had its time";
    const int savesAtLoad = proxy.Requests("/runner/save.php");
    ASSERT_TRUE(game.InPark());
    EXPECT_EQ(GameManager::Instance()->TotalGold(), 555);
    // Posted with the save's pending retry (its back-off runs on the engine's clock).
    EXPECT_TRUE(game.Until([&] { return proxy.Requests("/runner/save.php") > savesAtLoad; }, 2000))
        << "the winning local text is posted";
    const std::vector<std::string> bodies = proxy.Bodies("/runner/save.php");
    ASSERT_FALSE(bodies.empty());
    EXPECT_NE(bodies.back().find("555"), std::string::npos);
}

// The frame by keyboard alone: Return accepts the agreement, an id typed into
// the switch panel's field goes in with Return and logs in.
TEST_F(LoginFlowTest, TheAgreementAndATypedIdWorkFromTheKeyboard) {
    LoginGame game(server.BaseUrl());
    CloudSave::Instance().Save("typed1", RecordText(2, 77));
    ASSERT_TRUE(game.Until([&] { return !CloudSave::Instance().Busy("typed1"); }));
    ASSERT_NE(game.Frame(), nullptr);
    engine::InputSystem& input = engine::InputSystem::Instance();
    auto frameNow = [] { return engine::Time::FrameCount(); };

    ASSERT_TRUE(game.Shown("Xieyi"));
    input.QueueKeyPress(frameNow() + 1, engine::KeyCode::Return);
    ASSERT_TRUE(game.Until([&] { return !game.Shown("Xieyi"); }, 10));
    EXPECT_TRUE(game.Frame()->AgreementAccepted());

    game.Click("SwitchBtn");
    auto* field = game.Element("SwitchUserIDInputField")->GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    game.RunFramesFor(2);
    EXPECT_TRUE(field->IsFocused()) << "the field takes typing as the panel opens";
    input.QueueText(frameNow() + 1, "typed1");
    game.RunFramesFor(3);
    EXPECT_EQ(field->GetText(), "typed1");
    input.QueueKeyPress(frameNow() + 1, engine::KeyCode::Return);
    ASSERT_TRUE(game.InPark());
    EXPECT_EQ(GameManager::Instance()->UserID, "typed1");
    EXPECT_EQ(GameManager::Instance()->TotalGold(), 77);
    EXPECT_EQ(PlayerPrefs::GetString("UserID"), "typed1");
}

TEST(LoginVersionTest, AVersionTooOldShowsTheDownloadPanelAndStops) {
    TempFolder serverDir("login-version");
    RunnerServerProcess server(serverDir.Path().string(),
                               {"--min-version", "999.0.0", "--download-url", "https://get.example.com/runner"});
    ASSERT_TRUE(server.Start());
    LoginGame game(server.BaseUrl());
    PlayerPrefs::SetInt("PrivateCheck", 1);
    PlayerPrefs::SetString("UserID", "oldversion1");
    ASSERT_NE(game.Restart(), nullptr);
    game.Click("LoginBtn");
    ASSERT_TRUE(game.Until([&] { return game.Shown("LoginVersionWrongBg"); }));
    EXPECT_EQ(game.Frame()->updateURL, "https://get.example.com/runner");
    game.RunFramesFor(30);
    EXPECT_FALSE(game.Shown("LoginErrorBg"));
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "SceneLogin");
    EXPECT_FALSE(GameManager::Instance()->IsChangingScene());
}

TEST_F(LoginFlowTest, TheServerClockComesFromNowPhp) {
    LoginGame game(server.BaseUrl());
    PlayerPrefs::SetInt("PrivateCheck", 1);
    PlayerPrefs::SetString("UserID", "clock1");
    ASSERT_NE(game.Restart(), nullptr);
    // Set it far off first: the login must replace it.
    DateTime off;
    ASSERT_TRUE(TimeController::MakeDateTime(2001, 1, 1, 0, 0, 0, off));
    GameManager::Instance()->InitTime(off);
    game.Click("LoginBtn");
    ASSERT_TRUE(game.InPark());

    // What the server says now, in its own words.
    std::optional<std::string> body;
    engine::HttpClient::Instance().Get(server.BaseUrl() + "/runner/now.php", 5,
                                       [&](const engine::HttpResponse& r) { body = r.body; });
    ASSERT_TRUE(game.Until([&] { return body.has_value(); }));
    const std::vector<std::string> parts = LoginFrameWrapper::SplitTimeReply(*body);
    ASSERT_GE(parts.size(), 6u);
    DateTime serverNow;
    ASSERT_TRUE(TimeController::MakeDateTime(std::stoi(parts[0]), std::stoi(parts[1]), std::stoi(parts[2]),
                                             std::stoi(parts[3]), std::stoi(parts[4]), std::stoi(parts[5]),
                                             serverNow));
    const auto diff = GameManager::Instance()->GetTime(false) - serverNow;
    EXPECT_LE(std::abs(diff.count()), 30) << "the clock is " << diff.count() << " s off the server's";
}

// The server answering 500 pages or text that is not JSON: every step shows
// the error panel; the retry brings the buttons back, and once the server is
// sound again the same login goes through.
class LoginFaultTest : public LoginFlowTest, public ::testing::WithParamInterface<FaultProxy::Mode> {};

TEST_P(LoginFaultTest, ABrokenServerShowsTheErrorPanelWithARetryThatWorksOnceItIsBack) {
    FaultProxy proxy(server.BaseUrl());
    proxy.SetMode(GetParam());
    LoginGame game(proxy.BaseUrl());
    PlayerPrefs::SetInt("PrivateCheck", 1);
    PlayerPrefs::SetString("UserID", "faulty1");
    ASSERT_NE(game.Restart(), nullptr);

    game.Click("LoginBtn");
    ASSERT_TRUE(game.Until([&] { return game.Shown("LoginErrorBg"); }));
    EXPECT_EQ(game.TextOf("LoginErrorText"), GameManager::Instance()->GetLanguage("Text_00151"));
    EXPECT_FALSE(game.Shown("LoginVersionWrongBg")) << "a broken reply is not a version verdict";
    game.RunFramesFor(10);
    EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "SceneLogin");

    game.Click("LoginErrorRetryBtn");
    EXPECT_FALSE(game.Shown("LoginErrorBg"));
    EXPECT_FALSE(game.Shown("LoginBarFrameBg"));
    EXPECT_TRUE(game.Shown("LoginBtn"));
    EXPECT_TRUE(game.Shown("SwitchBtn"));

    // A new id cannot be issued either.
    PlayerPrefs::DeleteKey("UserID");
    game.Click("LoginBtn");
    ASSERT_TRUE(game.Until([&] { return game.Shown("LoginErrorBg"); }));
    EXPECT_EQ(game.TextOf("LoginErrorText"), GameManager::Instance()->GetLanguage("Text_00155"));
    EXPECT_EQ(PlayerPrefs::GetString("UserID"), "");
    game.Click("LoginErrorRetryBtn");

    proxy.SetMode(FaultProxy::Mode::Forward);
    PlayerPrefs::SetString("UserID", "faulty1");
    game.Click("LoginBtn");
    ASSERT_TRUE(game.InPark());
}

INSTANTIATE_TEST_SUITE_P(Faults, LoginFaultTest,
                         ::testing::Values(FaultProxy::Mode::Status500, FaultProxy::Mode::Garbage,
                                           FaultProxy::Mode::Close),
                         [](const auto& info) {
                             switch (info.param) {
                                 case FaultProxy::Mode::Status500: return std::string("Status500");
                                 case FaultProxy::Mode::Garbage: return std::string("Garbage");
                                 default: return std::string("Closed");
                             }
                         });

// A save the server has not acknowledged yet goes before the login reads the
// server's copy, so the player logs in with the newest record.
TEST_F(LoginFlowTest, TheOutboxIsDeliveredBeforeTheLoginReadsTheServersCopy) {
    FaultProxy proxy(server.BaseUrl());
    LoginGame game(proxy.BaseUrl());
    const std::string id = "outbox1";
    CloudSave::Instance().Save(id, RecordText(4, 100));
    ASSERT_TRUE(game.Until([&] { return !CloudSave::Instance().Busy(id); }));
    // The server goes away: the next save stays in the outbox, retried.
    proxy.SetMode(FaultProxy::Mode::Close);
    CloudSave::Instance().Save(id, RecordText(5, 555));
    game.RunFramesFor(20);
    ASSERT_TRUE(CloudSave::Instance().PendingText(id).has_value());

    PlayerPrefs::SetInt("PrivateCheck", 1);
    PlayerPrefs::SetString("UserID", id);
    ASSERT_NE(game.Restart(), nullptr);
    proxy.SetMode(FaultProxy::Mode::Forward);
    game.Click("LoginBtn");
    ASSERT_TRUE(game.InPark());
    EXPECT_EQ(GameManager::Instance()->TotalGold(), 555);
    ASSERT_TRUE(game.Until([&] { return !CloudSave::Instance().Busy(id); }));
    const std::optional<std::string> stored = ServerRecord(game.GetEngine(), server.BaseUrl(), id);
    ASSERT_TRUE(stored.has_value());
    Gold g;
    ASSERT_TRUE(engine::FromJson(*stored, g));
    EXPECT_EQ(g.totalGold, 555);
    EXPECT_GE(g.checkID, 5);
}

// A server that takes the connection and never answers: the step gives up at
// its time limit and the error panel comes, instead of a bar that waits forever.
TEST_F(LoginFlowTest, AStepThatGetsNoAnswerEndsAtItsTimeLimit) {
    FaultProxy proxy(server.BaseUrl());
    proxy.SetMode(FaultProxy::Mode::Silent);
    LoginGame game(proxy.BaseUrl());
    PlayerPrefs::SetInt("PrivateCheck", 1);
    PlayerPrefs::SetString("UserID", "silent1");
    ASSERT_NE(game.Restart(), nullptr);
    const auto start = std::chrono::steady_clock::now();
    game.Click("LoginBtn");
    ASSERT_TRUE(game.Until([&] { return game.Shown("LoginErrorBg"); }, 20000));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, LoginFrameWrapper::kStepTimeoutSeconds - 0.5);
    EXPECT_LT(waited, LoginFrameWrapper::kStepTimeoutSeconds + 5.0);
    proxy.SetMode(FaultProxy::Mode::Forward);
}

// Replies a sound server does not send, one step at a time, each through a
// proxy in front of the real server: what the frame shows, and that nothing is
// saved over the server's copy.
struct BadReply {
    const char* name;
    const char* path;
    long status;
    const char* body;
    enum Outcome { ErrorPanel, VersionPanel, GoesOn } outcome;
};

class LoginBadReplyTest : public LoginFlowTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(LoginBadReplyTest, EachStepHandlesAnUnexpectedReply) {
    const BadReply& c = GetParam();
    FaultProxy proxy(server.BaseUrl());
    proxy.SetReply(c.path, c.status, c.body);
    LoginGame game(proxy.BaseUrl());
    const std::string id = "badreply1";
    CloudSave::Instance().Save(id, RecordText(3, 42));
    ASSERT_TRUE(game.Until([&] { return !CloudSave::Instance().Busy(id); }));
    PlayerPrefs::SetInt("PrivateCheck", 1);
    PlayerPrefs::SetString("UserID", id);
    ASSERT_NE(game.Restart(), nullptr);
    const int savesBefore = proxy.Requests("/runner/save.php");

    game.Click("LoginBtn");
    switch (c.outcome) {
        case BadReply::ErrorPanel:
            ASSERT_TRUE(game.Until([&] { return game.Shown("LoginErrorBg"); })) << c.name;
            EXPECT_EQ(game.TextOf("LoginErrorText"), GameManager::Instance()->GetLanguage("Text_00151"));
            game.RunFramesFor(10);
            EXPECT_EQ(engine::Engine::Current().Scenes().ActiveSceneName(), "SceneLogin");
            break;
        case BadReply::VersionPanel:
            ASSERT_TRUE(game.Until([&] { return game.Shown("LoginVersionWrongBg"); })) << c.name;
            EXPECT_FALSE(LoginFrameWrapper::IsWebAddress(game.Frame()->updateURL));
            game.Click("LoginVersionWrongBtn");  // logged and ignored: not a web address
            EXPECT_TRUE(game.Shown("LoginVersionWrongBg"));
            break;
        case BadReply::GoesOn:
            ASSERT_TRUE(game.InPark()) << c.name;
            EXPECT_FALSE(GameManager::Instance()->IsVideo);
            EXPECT_EQ(GameManager::Instance()->TotalGold(), 42);
            break;
    }
    // The server's copy stays as it was: nothing was saved over it.
    EXPECT_EQ(proxy.Requests("/runner/save.php"), savesBefore) << c.name;
    const std::optional<std::string> stored = ServerRecord(game.GetEngine(), server.BaseUrl(), id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, RecordText(3, 42)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LoginBadReplyTest,
    ::testing::Values(
        BadReply{"RecordWithEmptyData", "/runner/load.php", 200, R"({"err":0,"data":""})", BadReply::ErrorPanel},
        BadReply{"RecordNotAnObject", "/runner/load.php", 200, R"({"err":0,"data":"[1,2,3]"})",
                 BadReply::ErrorPanel},
        BadReply{"RecordUnexpectedErr", "/runner/load.php", 503, R"({"err":503,"data":"storage unavailable"})",
                 BadReply::ErrorPanel},
        BadReply{"TimeOutOfRange", "/runner/now.php", 200, "2024-13-40 25:61:61\n", BadReply::ErrorPanel},
        BadReply{"TimeDateOnly", "/runner/now.php", 200, "2024-02-29\n", BadReply::ErrorPanel},
        BadReply{"VersionServerError", "/runner/ver.php", 500, R"({"err":500,"data":"internal error"})",
                 BadReply::ErrorPanel},
        BadReply{"VersionNotAWebAddress", "/runner/ver.php", 200, R"({"err":1,"data":"file:///etc/passwd"})",
                 BadReply::VersionPanel},
        BadReply{"VideoGarbage", "/runner/video.php", 200, "}{ not json", BadReply::GoesOn}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the rules without a server ---------------------------------------------------

TEST(UserIdListTest, IdsAreKeptMostRecentFirstAndAtMostFive) {
    struct Case {
        const char* stored;
        const char* id;
        bool issued;  // a new id from the server, else one chosen on the switch panel
        const char* expected;
    };
    const Case cases[] = {
        {"", "f", true, "f"},
        {"a|b|c|d|e", "f", true, "f|a|b|c|d"},
        {"a|b", "f", true, "f|a|b"},
        {"a|b|c", "c", false, "c|a|b"},
        {"", "x", false, "x"},
        {"a|b|c|d|e", "x", false, "x|a|b|c|d"},
        {"a|b|c|d|e", "e", false, "e|a|b|c|d"},
        {"a", "a", false, "a"},
    };
    for (const Case& c : cases) {
        const std::string got =
            c.issued ? UserIdList::WithNewId(c.stored, c.id) : UserIdList::WithChosenId(c.stored, c.id);
        EXPECT_EQ(got, c.expected) << c.stored << " + " << c.id;
    }
    EXPECT_TRUE(UserIdList::Split("").empty());
    EXPECT_EQ(UserIdList::Split("a||b"), (std::vector<std::string>{"a", "b"}));
}

TEST(LoginRepliesTest, TheTimeReplyIsCheckedFieldByField) {
    BootedGame game;  // a clock to set
    struct Case {
        const char* reply;
        bool accepted;
    };
    const Case cases[] = {
        {"2024-02-29 23:59:59\n", true},
        {"2024-02-29 23:59:59", true},
        {"2023-02-29 12:00:00", false},  // not a leap year
        {"2024-13-40 25:61:61", false},
        {"2024-12-31 23:59:60", false},
        {"2024-02-29", false},
        {"2024-0x-29 10:00:00", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> parts = LoginFrameWrapper::SplitTimeReply(c.reply);
        const bool ok = parts.size() >= 6 && TimeController::Instance().InitTime(parts);
        EXPECT_EQ(ok, c.accepted) << c.reply;
    }
    ASSERT_TRUE(TimeController::Instance().InitTime(LoginFrameWrapper::SplitTimeReply("2024-02-29 23:59:59\n")));
    DateTime expected;
    ASSERT_TRUE(TimeController::MakeDateTime(2024, 2, 29, 23, 59, 59, expected));
    EXPECT_EQ(TimeController::Instance().GetTime(false), expected);
}

TEST(LoginRepliesTest, OnlyWebAddressesAreOpenedFromTheVersionPanel) {
    EXPECT_TRUE(LoginFrameWrapper::IsWebAddress("https://get.example.com/runner"));
    EXPECT_TRUE(LoginFrameWrapper::IsWebAddress("HTTP://get.example.com"));
    EXPECT_FALSE(LoginFrameWrapper::IsWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(LoginFrameWrapper::IsWebAddress("javascript:alert(1)"));
    EXPECT_FALSE(LoginFrameWrapper::IsWebAddress("https://"));
    EXPECT_FALSE(LoginFrameWrapper::IsWebAddress(""));
}

}  // namespace
