// The channel bridge against the desktop host: adapters per channel, answers
// that arrive later on the main loop, every pending callback answered exactly
// once, answers with nothing pending ignored, the advert results, the login
// branches, the host's own messages, and the host's settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "online/DesktopAdvert.h"
#include "online/DesktopHost.h"
#include "online/HWSDK.h"
#include "online/OppoSDK.h"
#include "online/SDKManagerCopy.h"
#include "online/VivoSDK.h"
#include "online/XMSDK.h"
#include "online/YYBSDK.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"

namespace {

class ChannelBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Log lines are gathered in one string, so tests can check that an ignored message was
        // reported.
        engine::Log::SetCapture(
            [this](spdlog::level::level_enum, const std::string& line) { log += line + "\n"; });
    }
    // The capture writes into log, which is destroyed before engine because it is declared after
    // it. Removing the capture here keeps engine shutdown from writing to a dead string.
    void TearDown() override { engine::Log::SetCapture(nullptr); }

    // Starts the bridge against the desktop host configured by `settings`.
    SDKManagerCopy& Start(std::initializer_list<std::pair<const char*, const char*>> settings = {}) {
        // Settings go in before StartBridge, because the bridge asks the host for the channel type
        // and the advert state while it starts. A refused setting fails the test.
        for (const auto& [k, v] : settings)
            EXPECT_EQ(DesktopHost::Set(k, v), "") << k << "=" << v;
        SDKManagerCopy* bridge = SDKManagerCopy::Instance();
        bridge->StartBridge(&host());
        return *bridge;
    }
    DesktopHost& host() { return DesktopHost::Instance(); }
    // Host answers are delivered while frames run, so a test that expects a later answer has to
    // call this first; n frames at the default step last n/30 seconds.
    void Frames(int n, double dt = 1.0 / 30.0) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(dt);
    }
    engine::Engine engine;
    std::string log;
};

TEST_F(ChannelBridgeTest, EachChannelGetsItsAdapterAndTheOwnAccountsNone) {
    struct Case {
        const char* channel;
        const char* adapter;  // "" for none
    };
    const Case cases[] = {{"PC", ""},       {"YYB", "YYB"}, {"XiaoMi", "XM"}, {"OPPO", "Oppo"},
                          {"VIVO", "Vivo"}, {"HW", "HW"},   {"IOS", ""},      {"Google", ""}};
    for (const Case& c : cases) {
        // A new engine per case gives a fresh bridge and host, so the adapter and the call list of
        // one channel do not carry over to the next.
        engine::Engine fresh;
        EXPECT_EQ(DesktopHost::Set("channel", c.channel), "");
        SDKManagerCopy* bridge = SDKManagerCopy::Instance();
        bridge->StartBridge(&DesktopHost::Instance());
        SDKBase* sdk = bridge->sdk();
        // An adapter of an unlisted type gives "?", which matches no case, so it can't pass as
        // having none.
        std::string got = !sdk                          ? ""
                          : dynamic_cast<YYBSDK*>(sdk)  ? "YYB"
                          : dynamic_cast<XMSDK*>(sdk)   ? "XM"
                          : dynamic_cast<OppoSDK*>(sdk) ? "Oppo"
                          : dynamic_cast<VivoSDK*>(sdk) ? "Vivo"
                          : dynamic_cast<HWSDK*>(sdk)   ? "HW"
                                                        : "?";
        EXPECT_EQ(got, c.adapter) << c.channel;
        EXPECT_EQ(bridge->channelType, DesktopHost::Instance().config().channel) << c.channel;
        // The comparison is exact, so a channel whose adapter asked anything more at start-up, or
        // asked in another order, would fail.
        EXPECT_EQ(DesktopHost::Instance().Calls(), (std::vector<std::string>{"GetType", "GetAdStatas"}))
            << c.channel;
    }
}

TEST_F(ChannelBridgeTest, WithoutAnAdapterAdvertsAreAnsweredAtOnceWithoutAskingTheHost) {
    for (const char* channel : {"PC", "IOS", "Google"}) {
        engine::Engine fresh;
        DesktopHost::Set("channel", channel);
        SDKManagerCopy* bridge = SDKManagerCopy::Instance();
        bridge->StartBridge(&DesktopHost::Instance());
        // Both optionals start empty and no frame is run, so a value in them proves the callback
        // ran inside the call itself.
        std::optional<bool> available;
        std::optional<PlayResult> result;
        bridge->IsAvailable([&](bool a) { available = a; });
        bridge->PlayAd([&](PlayResult r) { result = r; }, 0);
        EXPECT_EQ(available, false) << channel;
        EXPECT_EQ(result, PlayResult::Noready) << channel;
        EXPECT_EQ(DesktopHost::Instance().Calls().size(), 2u) << channel << ": only the start-up questions";
        EXPECT_EQ(bridge->GetUserPesnaltype(), PersonType::Adult) << channel;
    }
}

TEST_F(ChannelBridgeTest, EveryAvailabilityCallerHearsTheOneLaterAnswer) {
    // With a delay of 0.5 s, 10 frames (0.33 s) are too early and 20 frames (0.67 s) are enough.
    SDKManagerCopy& bridge = Start({{"delay", "0.5"}});
    std::vector<bool> answers;
    bridge.IsAvailable([&](bool a) { answers.push_back(a); });
    bridge.IsAvailable([&](bool a) { answers.push_back(a); });
    EXPECT_TRUE(answers.empty()) << "answers come later, on the main loop";
    Frames(10);  // 0.33 s
    EXPECT_TRUE(answers.empty()) << "not before the host's delay";
    Frames(10);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    // Both callers were answered, yet the host must have been asked once: the second question
    // joins the one already pending.
    int asked = 0;
    for (const std::string& c : host().Calls())
        asked += c == "IsAvailable";
    EXPECT_EQ(asked, 1) << "one question answers everyone waiting";
    // A second answer with nobody waiting is ignored.
    host().Send("CheckResult", "1", 0);
    // The stray answer is delivered in this frame; it must leave a log line and call neither of
    // the earlier callbacks again.
    Frames(1);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_NE(log.find("no availability question waiting"), std::string::npos);
}

TEST_F(ChannelBridgeTest, EachAdvertResultReachesItsCallerOnce) {
    struct Case {
        const char* ads;
        const char* ad;
        bool available;
        PlayResult result;
    };
    // An advert that is not ready also makes the availability answer false, and with ads off the
    // result is Noready even though the advert is set to complete.
    const Case cases[] = {
        {"on", "complete", true, PlayResult::OK},        {"on", "skip", true, PlayResult::Skip},
        {"on", "fail", true, PlayResult::Failed},        {"on", "notready", false, PlayResult::Noready},
        {"off", "complete", false, PlayResult::Noready},
    };
    for (const Case& c : cases) {
        engine::Engine fresh;
        // A delay of 0.1 s and a one-second advert fit well inside the 60 frames (2 s) run below.
        for (auto [k, v] : {std::pair{"ads", c.ads}, {"ad", c.ad}, {"delay", "0.1"}, {"ad-seconds", "1"}})
            ASSERT_EQ(DesktopHost::Set(k, v), "");
        SDKManagerCopy* bridge = SDKManagerCopy::Instance();
        bridge->StartBridge(&DesktopHost::Instance());
        EXPECT_EQ(bridge->OpenAD, std::string(c.ads) == "on") << c.ad;
        std::optional<bool> available;
        std::vector<PlayResult> results;
        bridge->IsAvailable([&](bool a) { available = a; });
        // The advert is requested while the availability answer is still pending, so the two
        // callbacks must be kept apart.
        bridge->PlayAd([&](PlayResult r) { results.push_back(r); }, 0);
        for (int i = 0; i < 60; ++i)
            fresh.RunFrame(1.0 / 30.0);
        EXPECT_EQ(available, c.available) << c.ads << " " << c.ad;
        // This has to be an ASSERT, since the next line reads results[0].
        ASSERT_EQ(results.size(), 1u) << c.ads << " " << c.ad;
        EXPECT_EQ(results[0], c.result) << c.ads << " " << c.ad;
        EXPECT_FALSE(DesktopHost::Instance().AdvertShowing());
        // The same answer again finds nobody waiting.
        DesktopHost::Instance().Send("ShowResult", "0", 0);
        // The repeated answer carries the code for OK. If the callback were kept after its first
        // use, a second result would appear here.
        fresh.RunFrame(1.0 / 30.0);
        EXPECT_EQ(results.size(), 1u) << c.ads << " " << c.ad;
    }
}

TEST_F(ChannelBridgeTest, TheTestAdvertCountsDownAndSkippingItIsASkip) {
    SDKManagerCopy& bridge = Start({{"ad", "complete"}, {"ad-seconds", "3"}, {"delay", "0"}});
    std::vector<PlayResult> results;
    bridge.PlayAd([&](PlayResult r) { results.push_back(r); }, 0);
    // A second advert while the first is pending is refused at once; the first goes on.
    bridge.PlayAd([&](PlayResult r) { results.push_back(r); }, 0);
    // The refusal arrives before a frame has run, so the single entry belongs to the second
    // request; the first is still pending and must not be lost.
    ASSERT_EQ(results, std::vector<PlayResult>{PlayResult::Noready});
    Frames(30);  // one second of the three
    // The advert lives in the persistent scene, so it is looked up there and not in the active
    // scene.
    engine::Node* skip = engine.Scenes().PersistentScene().FindPath("DesktopAdvert/SkipButton");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(results.size(), 1u) << "the advert is still playing";
    // The click comes after one of three seconds, so the result must be Skip although the host is
    // set to complete.
    skip->GetComponent<engine::Button>()->Click();
    Frames(2);
    EXPECT_EQ(results, (std::vector<PlayResult>{PlayResult::Noready, PlayResult::Skip}));
    EXPECT_EQ(engine.Scenes().PersistentScene().FindPath("DesktopAdvert"), nullptr) << "the advert closed";
}

TEST_F(ChannelBridgeTest, AnAdvertAnswerThatIsNotACodeIsAFailure) {
    // Just the exact texts 0 to 3 are codes. Empty text, a number out of range and trailing
    // characters all become Failed, so "1x" is not taken for a skip.
    const std::pair<const char*, PlayResult> cases[] = {
        {"0", PlayResult::OK},      {"1", PlayResult::Skip},     {"2", PlayResult::Failed},
        {"3", PlayResult::Noready}, {"abc", PlayResult::Failed}, {"", PlayResult::Failed},
        {"7", PlayResult::Failed},  {"1x", PlayResult::Failed}};
    for (auto [code, expected] : cases)
        EXPECT_EQ(SDKBase::ParsePlayResult(code), expected) << code;
}

TEST_F(ChannelBridgeTest, LoginsPerChannel) {
    struct Case {
        const char* channel;
        int type;
        const char* login;
        const char* expectedCall;  // "" when the host is not asked
        // An empty optional means the callback never ran, while an empty string means it ran and
        // reported a failed login.
        std::optional<std::string> expectedId;
    };
    const std::string user = "account-1234567";
    // The last six characters of account-1234567 are 234567, which follow the hash of the whole
    // name.
    const std::string hwId = std::to_string(engine::NameHash(user)) + "234567";
    // YYB, XiaoMi and VIVO pass the login type on to the host, as in Login(2); OPPO and HW ask
    // without it. YYB with type 0 asks nothing and gives no answer.
    const Case cases[] = {
        {"YYB", 0, "success", "", std::nullopt},
        {"YYB", 2, "success", "Login(2)", user},
        {"XiaoMi", 1, "success", "Login(1)", user},
        {"OPPO", 0, "success", "Login", user},
        {"OPPO", 0, "fail", "Login", ""},
        {"HW", 0, "success", "Login", hwId},
        {"HW", 0, "fail", "Login", ""},
        {"VIVO", 1, "success", "Login(1)", user},
    };
    for (const Case& c : cases) {
        engine::Engine fresh;
        for (auto [k, v] : {std::pair{"channel", c.channel}, {"login", c.login}, {"user", user.c_str()}})
            ASSERT_EQ(DesktopHost::Set(k, v), "");
        SDKManagerCopy* bridge = SDKManagerCopy::Instance();
        bridge->StartBridge(&DesktopHost::Instance());
        std::optional<std::string> id;
        bridge->Login([&](const std::string& s) { id = s; }, c.type);
        for (int i = 0; i < 20; ++i)
            fresh.RunFrame(1.0 / 30.0);
        const auto& calls = DesktopHost::Instance().Calls();
        const bool asked = std::find(calls.begin(), calls.end(), c.expectedCall) != calls.end();
        // When no call is expected, the list must still hold just the two start-up questions.
        if (*c.expectedCall) {
            EXPECT_TRUE(asked) << c.channel << " " << c.type;
        } else {
            EXPECT_EQ(calls.size(), 2u) << c.channel << ": nothing asked for type 0";
        }
        EXPECT_EQ(id, c.expectedId) << c.channel << " " << c.type << " " << c.login;
    }
}

TEST_F(ChannelBridgeTest, AVivoLoginAsksTheRealNameCheckAfterTheLogin) {
    SDKManagerCopy& bridge = Start({{"channel", "VIVO"}, {"realname", "child"}, {"person", "child"}});
    std::string id;
    bridge.Login([&](const std::string& s) { id = s; }, 1);
    Frames(20);
    EXPECT_EQ(id, "desktop-player");
    const auto& calls = host().Calls();
    // RealName being last in the list shows the order: the login is asked first, then the
    // real-name check.
    EXPECT_EQ(calls.back(), "RealName");
    EXPECT_TRUE(dynamic_cast<VivoSDK*>(bridge.sdk())->isChlid);
    EXPECT_EQ(bridge.GetUserPesnaltype(), PersonType::Child);
}

TEST_F(ChannelBridgeTest, TheHwIdIsTheNameHashAndTheLastSixCharacters) {
    // A text of exactly six characters gets no suffix; the longer ones below get their last six
    // characters appended.
    EXPECT_EQ(SDKManagerCopy::GetHashString("abcdef"), std::to_string(engine::NameHash("abcdef")));
    EXPECT_EQ(SDKManagerCopy::GetHashString("0123456789"),
              std::to_string(engine::NameHash("0123456789")) + "456789");
    // The hash is written as a signed 32-bit number: 0xCBF43926 becomes -873187034, so the id
    // starts with a minus sign. Printing it unsigned would give the same player a different id.
    EXPECT_EQ(SDKManagerCopy::GetHashString("123456789"), std::to_string(int32_t(0xCBF43926)) + "456789");
}

TEST_F(ChannelBridgeTest, UnknownMessagesAndUnreadableArgumentsAreLoggedAndIgnored) {
    SDKManagerCopy& bridge = Start({{"delay", "0"}});
    // A send setting is a message name, a colon and its argument. Set accepts all four, because
    // the name and argument are judged when the bridge receives them.
    ASSERT_EQ(DesktopHost::Set("send", "Bogus:1"), "");
    ASSERT_EQ(DesktopHost::Set("send", "TimeProcess:lots"), "");
    ASSERT_EQ(DesktopHost::Set("send", "LogResult:someone"), "");
    ASSERT_EQ(DesktopHost::Set("send", "AntiAddictTip:no-plus"), "");
    Frames(2);
    EXPECT_NE(log.find("unknown message \"Bogus\""), std::string::npos);
    EXPECT_NE(log.find("is not a number of minutes"), std::string::npos);
    EXPECT_NE(log.find("LogResult with no login waiting"), std::string::npos);
    // An unreadable number of minutes must not be taken for a long play time, which would end the
    // game.
    EXPECT_FALSE(engine::Application::QuitRequested());
    (void)bridge;
}

TEST_F(ChannelBridgeTest, ALongHwPlayTimeReportEndsTheGameTwoSecondsAfterItsMessage) {
    // 121 minutes is just over the two hours named in the message.
    SDKManagerCopy& bridge = Start({{"channel", "HW"}, {"minutes", "121"}, {"delay", "0"}});
    std::vector<std::string> shown;
    std::function<void()> confirm;
    bridge.SetMessageBox([&](const std::string& text, std::function<void()> ok) {
        shown.push_back(text);
        confirm = std::move(ok);
    });
    // No login runs in this test, so the child flag is set by hand. The cast relies on the HW
    // channel chosen above; with another adapter it would give null.
    dynamic_cast<HWSDK*>(bridge.sdk())->_isChild = true;
    bridge.CheckTime();
    Frames(2);
    ASSERT_EQ(shown, std::vector<std::string>{"游戏健康系统提示：您已游戏2小时，请注意休息"});
    confirm();
    // After OK the game is still running at 1 s and has quit by 70 frames, about 2.33 s.
    Frames(30);
    EXPECT_FALSE(engine::Application::QuitRequested());
    Frames(40);
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(ChannelBridgeTest, WithoutAnActivityNothingWaitsForAnAnswer) {
    SDKManagerCopy& bridge = Start({{"channel", "YYB"}});
    // The activity is switched off after the start, so the bridge already has its YYB adapter and
    // the immediate answers come from the missing activity, not from a missing adapter.
    ASSERT_EQ(DesktopHost::Set("activity", "off"), "");
    std::optional<bool> available;
    std::optional<PlayResult> result;
    bridge.IsAvailable([&](bool a) { available = a; });
    bridge.PlayAd([&](PlayResult r) { result = r; }, 0);
    EXPECT_EQ(available, false);
    EXPECT_EQ(result, PlayResult::Noready);
}

TEST_F(ChannelBridgeTest, HostSettingsRefuseUnknownKeysAndBadValues) {
    struct Case {
        const char* option;
        bool ok;
    };
    // A channel may be given by name or by number, and a delay must be neither negative nor nan. A
    // send is accepted even though nothing waits for its answer.
    const Case cases[] = {
        {"channel=HW", true},   {"channel=5", true},     {"channel=9", false},
        {"channel=", false},    {"ads=off", true},       {"ads=maybe", false},
        {"person=guest", true}, {"person=elder", false}, {"ad=notready", true},
        {"ad=later", false},    {"login=fail", true},    {"login=no", false},
        {"delay=0.25", true},   {"delay=-1", false},     {"delay=nan", false},
        {"ad-seconds=2", true}, {"user=", false},        {"colour=red", false},
        {"noequals", false},    {"=x", false},           {"send=ShowResult:1", true},
        {"send=", false},
    };
    // The options are applied in order to one host, so the accepted ones build up, and the checks
    // after the loop see what is left.
    for (const Case& c : cases) {
        const std::string error = DesktopHost::SetFromOption(c.option);
        EXPECT_EQ(error.empty(), c.ok) << c.option << ": " << error;
    }
    // The last accepted channel was 5, so 5 and HW are the same channel. The refused 9 and empty
    // value left it alone, just as -1 and nan left the delay at 0.25.
    EXPECT_EQ(host().config().channel, ChannelType::HW);
    EXPECT_EQ(host().config().delay, 0.25);
    EXPECT_NE(DesktopHost::Set("colour", "red").find("unknown host setting"), std::string::npos);
}

}  // namespace
