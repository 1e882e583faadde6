// The anti-addiction timer: the minor's reminder and stops at the hour marks and
// at night, the guest's repeated reminder, a new day's count (also across
// midnight), time in the background, and a device clock that is moved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "online/AntiAddictSystem.h"
#include "online/AntiaddictInit.h"
#include "online/DesktopHost.h"
#include "online/SDKManagerCopy.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/PlayerPrefs.h"

namespace {

// An impossible date fails the running test through the EXPECT but does not end it; the caller
// then gets whatever MakeDateTime left in the zeroed value.
DateTime At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    DateTime t{};
    EXPECT_TRUE(TimeController::MakeDateTime(y, mo, d, h, mi, s, t));
    return t;
}

// Puts both of the system's clocks under the test's control. The step clock measures how much time
// was played, while the device clock gives the date and hour as long as no server time is set.
// gtest builds a new fixture for each test, so each begins at step 1000 and at noon, between the
// minors' night hours.
class AntiAddictSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Confirming a stop message leads to SceneLogin, so that scene has to be in the build
        // list.
        engine.Scenes().SetBuildList({"SceneFlash", "SceneLogin"});
        system = AntiAddictSystem::instance();
        // The lambdas read the members at each call, so a test moves time just by changing stepNow
        // or deviceNow.
        system->stepClock = [this] { return stepNow; };
        system->deviceClock = [this] { return deviceNow; };
        // Stands in for the message box: the text is recorded and the OK action is kept, so a box
        // counts as on screen until the test calls confirm(). A later box replaces the kept
        // action.
        SDKManagerCopy::Instance()->SetMessageBox([this](const std::string& text, std::function<void()> ok) {
            shown.push_back(text);
            confirm = std::move(ok);
        });
        engine.RunFrame(1.0 / 30.0);  // the system starts
    }
    // One second of play: both clocks advance, then the loop's check runs.
    void Play(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            stepNow += 1.0;
            deviceNow += std::chrono::seconds{1};
            // No engine frame runs in here, so a server clock that has been set must be advanced
            // by hand, or it would stand still while play goes on.
            if (TimeController::Instance().IsSet()) TimeController::Instance().UpdateClock(1.0);
            system->Check();
        }
    }
    // -1 means that there is no counter at all, which differs from a counter at 0.
    int PlayTime() const { return system->data ? system->data->playTime : -1; }
    int Count(const std::string& text) const {
        return static_cast<int>(std::count(shown.begin(), shown.end(), text));
    }

    engine::Engine engine;
    AntiAddictSystem* system = nullptr;
    double stepNow = 1000.0;
    DateTime deviceNow = At(2026, 3, 5, 12);
    std::vector<std::string> shown;
    std::function<void()> confirm;
};

TEST_F(AntiAddictSystemTest, AMinorIsRemindedOnceAfterAnHourAndStoppedAfterOneAndAHalf) {
    AntiAddictSystem::Init("kid", PersonType::Child, "");
    // Brings the count to exactly 3600. The reminder needs more than that, so it comes with second
    // 3601.
    Play(3600);
    EXPECT_TRUE(shown.empty()) << "nothing in the first hour";
    Play(1);
    EXPECT_EQ(shown, std::vector<std::string>{AntiAddictSystem::kChildTip});
    // 1799 more seconds make exactly 5400, which is still allowed; the stop comes at 5401.
    Play(5400 - 3601);
    EXPECT_EQ(shown.size(), 1u) << "the reminder is shown once";
    Play(1);  // 5401
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], AntiAddictSystem::kChildEnd);
    EXPECT_FALSE(system->LoopRunning());
    // Play calls Check directly, even though the loop has ended, so this also shows that a stopped
    // counter stays quiet.
    Play(5);
    EXPECT_EQ(shown.size(), 2u) << "a stop message is shown once";
    // The count had reached 5401, but the last write was at 5400. The text is the day without
    // leading zeros, a colon, then the seconds.
    EXPECT_EQ(engine::PlayerPrefs::GetString("playtime_kid"), "2026-3-5:5400") << "saved about every 10 s";
    confirm();
    EXPECT_FALSE(system->data.has_value()) << "back to the login: the counter is gone";
    EXPECT_FALSE(system->_canKickOut);
    engine.RunFrame(1.0 / 30.0);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "SceneLogin");
}

TEST_F(AntiAddictSystemTest, NightForMinorsIsBeforeNineAndFromTwentyTwo) {
    // The times lie one second apart on either side of 9:00 and 22:00, plus the first and last
    // second of the day.
    const std::pair<DateTime, bool> cases[] = {
        {At(2026, 3, 5, 0, 0, 0), true},  {At(2026, 3, 5, 8, 59, 59), true},
        {At(2026, 3, 5, 9, 0, 0), false}, {At(2026, 3, 5, 21, 59, 59), false},
        {At(2026, 3, 5, 22, 0, 0), true}, {At(2026, 3, 5, 23, 59, 59), true},
    };
    for (auto [t, night] : cases)
        EXPECT_EQ(AntiAddictSystem::IsNight(t), night) << AntiAddictData::DayText(t);

    // Only one second has been played at the first check, so the stop can come only from the hour.
    deviceNow = At(2026, 3, 5, 22, 30);
    AntiAddictSystem::Init("kid", PersonType::Child, "");
    Play(1);
    EXPECT_EQ(shown, std::vector<std::string>{AntiAddictSystem::kNight}) << "stopped at the first check";
}

TEST_F(AntiAddictSystemTest, AMinorPlayingIntoTheNightIsStoppedAtTwentyTwo) {
    // Nine seconds lead to 21:59:59, still day; the tenth lands on 22:00:00, the first second of
    // night.
    deviceNow = At(2026, 3, 5, 21, 59, 50);
    AntiAddictSystem::Init("kid", PersonType::Child, "");
    Play(9);
    EXPECT_TRUE(shown.empty());
    Play(1);
    EXPECT_EQ(shown, std::vector<std::string>{AntiAddictSystem::kNight});
}

TEST_F(AntiAddictSystemTest, TheServerClockDecidesTheDayAndTheNightOnceSet) {
    // The two clocks disagree on the hour: by the device's noon no night message would appear.
    TimeController::Instance().InitTime(At(2026, 3, 5, 23, 0));  // the device says noon
    engine::PlayerPrefs::SetString("playtime_kid", "2026-3-4:4000");
    AntiAddictSystem::Init("kid", PersonType::Child, "");
    EXPECT_EQ(PlayTime(), 0) << "yesterday's time is not today's";
    Play(1);
    EXPECT_EQ(shown, std::vector<std::string>{AntiAddictSystem::kNight});
}

TEST_F(AntiAddictSystemTest, PlayOverMidnightStartsTheNewDayFromZero) {
    TimeController::Instance().InitTime(At(2026, 3, 5, 23, 59, 40));
    // A person of type None goes on counting at this hour, where a Child would be stopped at the
    // first check.
    engine::PlayerPrefs::SetString("playtime_teen", "2026-3-5:3000");
    AntiAddictSystem::Init("teen", PersonType::None, "");
    EXPECT_EQ(PlayTime(), 3000);
    Play(30);  // 19 s of the old day; the second that ends at midnight is the new day's first
    EXPECT_EQ(PlayTime(), 11);
    EXPECT_EQ(system->data->day, "2026-3-6");
    // 11 + 9 = 20 reaches the next ten-second save, which must carry the new day's date.
    Play(9);
    EXPECT_EQ(engine::PlayerPrefs::GetString("playtime_teen"), "2026-3-6:20");
}

TEST_F(AntiAddictSystemTest, StoredTimeCountsTodayOnlyExceptForGuests) {
    struct Case {
        PersonType type;
        const char* stored;
        int expected;
    };
    // A guest's seconds are kept whatever their date. For the others an older day, a count that is
    // no number, a negative count and text without a colon all give 0.
    const Case cases[] = {
        {PersonType::Child, "2026-3-5:1234", 1234}, {PersonType::Child, "2026-3-4:3000", 0},
        {PersonType::Guest, "2025-1-1:3601", 3601}, {PersonType::None, "2026-3-4:500", 0},
        {PersonType::Child, "2026-3-5:lots", 0},    {PersonType::Child, "2026-3-5:-50", 0},
        {PersonType::Child, "garbage", 0},
    };
    for (const Case& c : cases) {
        // Must come before Init, which is where the stored text is read. Calling Init again for
        // the same user reads it afresh.
        engine::PlayerPrefs::SetString("playtime_u", c.stored);
        AntiAddictSystem::Init("u", c.type, "");
        EXPECT_EQ(PlayTime(), c.expected) << c.stored;
    }
}

TEST_F(AntiAddictSystemTest, AGuestPastTheLimitIsRemindedAgainAfterEachDismissal) {
    // Already past the guest's limit, so the first check shows the message.
    engine::PlayerPrefs::SetString("playtime_g", "2025-12-31:3601");
    AntiAddictSystem::Init("g", PersonType::Guest, "");
    Play(1);
    EXPECT_EQ(shown, std::vector<std::string>{AntiAddictSystem::kGuestEnd});
    Play(3);
    EXPECT_EQ(shown.size(), 1u) << "not again while it is on screen";
    // Dismissing the box is what allows the reminder to appear again; the three checks before it
    // added nothing.
    confirm();
    Play(1);
    EXPECT_EQ(Count(AntiAddictSystem::kGuestEnd), 2);
    EXPECT_TRUE(system->LoopRunning()) << "the guest is not stopped";
}

TEST_F(AntiAddictSystemTest, AnAdultIsNeverCountedNorStopped) {
    // Both limits would hit a minor here: it is night, and 6000 s is more than 5400.
    deviceNow = At(2026, 3, 5, 23, 0);
    AntiAddictSystem::Init("grown", PersonType::Adult, "");
    Play(6000);
    EXPECT_EQ(PlayTime(), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(AntiAddictSystemTest, TimeInTheBackgroundIsNotPlayTime) {
    AntiAddictSystem::Init("kid", PersonType::Child, "");
    Play(100);
    engine.SendApplicationPause(true);
    // Both clocks move on without a check, as in a real pause. Coming back has to restart the
    // measuring from the present step time, or the next check would see a step of 601 s instead of
    // 1.
    stepNow += 600.0;
    deviceNow += std::chrono::minutes{10};
    engine.SendApplicationPause(false);
    Play(1);
    EXPECT_EQ(PlayTime(), 101);
}

TEST_F(AntiAddictSystemTest, AMovedClockNeitherErasesNorAddsPlayTime) {
    AntiAddictSystem::Init("kid", PersonType::Child, "");
    Play(100);
    // 12:01:40 becomes 9:01:40 on the same day, so neither the night stop nor a new day's reset
    // interferes.
    deviceNow -= std::chrono::hours{3};  // the device clock set back: still day time
    Play(10);
    EXPECT_EQ(PlayTime(), 110) << "the count does not read the device clock";
    stepNow -= 50.0;  // a step back is ignored
    system->Check();
    EXPECT_EQ(PlayTime(), 110);
    // Counting resumes at once from the lower reading. If the check still compared with the old,
    // higher one, the next 50 seconds would be lost.
    Play(1);
    EXPECT_EQ(PlayTime(), 111);
    stepNow += 3 * 3600.0;  // a jump counts at most kMaxStepSeconds
    system->Check();
    EXPECT_EQ(PlayTime(), 111 + static_cast<int>(AntiAddictSystem::kMaxStepSeconds));
}

TEST_F(AntiAddictSystemTest, TheHostsPushedMessagesAreShownByTheNextCheck) {
    AntiAddictSystem::Init("kid", PersonType::Child, "");
    // The part before the plus sign selects the kind and the rest is the text shown. Kind 2,
    // further down, also ends the loop.
    SDKManagerCopy::Instance()->AntiAddictTip("1+please rest");
    Play(1);
    EXPECT_EQ(shown, std::vector<std::string>{"please rest"});
    SDKManagerCopy::Instance()->AntiAddictTip("2+time is up");
    Play(1);
    EXPECT_EQ(shown.back(), "time is up");
    EXPECT_FALSE(system->LoopRunning());
}

TEST_F(AntiAddictSystemTest, APersonTypeFromAnIdentityNumber) {
    struct Case {
        const char* number;
        int year;
        PersonType expected;
    };
    // Characters 7 to 10 hold the birth year: 2010 gives 14 in 2024, a Child, and 18 in 2028, an
    // Adult. A number that cannot be read counts as a Child, even in 2040, so a bad number never
    // lifts the limits.
    const Case cases[] = {
        {"", 2024, PersonType::None},
        {"guest", 2024, PersonType::Guest},
        {"12345620100101123", 2024, PersonType::Child},  // 17 characters
        {"123456201001011234", 2024, PersonType::Child},
        {"123456201001011234", 2028, PersonType::Adult},  // only the years are compared
        {"123456201013011234", 2040, PersonType::Child},  // month 13: unreadable
        {"123456ABCD01011234", 2040, PersonType::Child},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AntiAddictSystem::GetPersonType(c.number, c.year), c.expected) << c.number << " " << c.year;
}

TEST_F(AntiAddictSystemTest, TheLoopCountsOnceASecondOnTheMainLoop) {
    // From here the engine's frames drive the step clock, and the system's own loop does the
    // checks instead of Play.
    system->stepClock = [] { return engine::Time::RealtimeSinceStartup(); };
    AntiAddictSystem::Init("kid", PersonType::Child, "");
    // 600 frames of 1/30 s are 20 s. The tolerance of 1 allows for where the last once-a-second
    // check falls.
    for (int i = 0; i < 30 * 20; ++i)
        engine.RunFrame(1.0 / 30.0);
    EXPECT_NEAR(PlayTime(), 20, 1);
    // Time scale 0 stops scaled time, so the count goes on only if both the loop's wait and its
    // clock use unscaled time.
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 30 * 5; ++i)
        engine.RunFrame(1.0 / 30.0);
    EXPECT_NEAR(PlayTime(), 25, 1) << "a paused game is still time in the game";
}

}  // namespace

namespace {

TEST(AntiaddictInitTest, StartsTheLimitsForTheUserTwoSecondsAfterItStarts) {
    engine::Engine engine;
    ASSERT_EQ(DesktopHost::Set("person", "child"), "");
    ASSERT_EQ(DesktopHost::Set("channel", "VIVO"), "");
    SDKManagerCopy::Instance()->StartBridge(&DesktopHost::Instance());
    // The user id has to be in place before AntiaddictInit reads it for the counter.
    engine::Node::Create("GameManager")->AddComponent<GameManager>()->UserID = "kid7";
    engine::Node::Create("Init")->AddComponent<AntiaddictInit>();
    // 50 frames are about 1.67 s, short of the two seconds; the 20 after them make about 2.33 s.
    for (int i = 0; i < 50; ++i)
        engine.RunFrame(1.0 / 30.0);
    // The system may not have been made yet, so a null result is accepted as well as a system
    // without a counter.
    AntiAddictSystem* system = AntiAddictSystem::existing();
    EXPECT_TRUE(system == nullptr || !system->data.has_value()) << "not before 2 s";
    for (int i = 0; i < 20; ++i)
        engine.RunFrame(1.0 / 30.0);
    system = AntiAddictSystem::existing();
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->data.has_value());
    EXPECT_EQ(system->data->uid, "kid7");
    EXPECT_EQ(system->data->personType, PersonType::Child) << "the channel host's answer";
    EXPECT_TRUE(system->LoopRunning());

    // Back in the park (its scene starts another one): the running count goes
    // on for the same user, and a new user's count starts afresh.
    system->data->playTime = 1234;
    engine::Node::Create("Init")->AddComponent<AntiaddictInit>();
    for (int i = 0; i < 70; ++i)
        engine.RunFrame(1.0 / 30.0);
    // Not an exact match, because the count keeps running during these 70 frames.
    EXPECT_GE(system->data->playTime, 1234) << "the same user's count was not started again";
    GameManager::Instance()->UserID = "kid8";
    engine::Node::Create("Init")->AddComponent<AntiaddictInit>();
    for (int i = 0; i < 70; ++i)
        engine.RunFrame(1.0 / 30.0);
    EXPECT_EQ(system->data->uid, "kid8");
    // Only a fraction of a second has passed since the new user's start, so a value near 1234
    // would mean that kid7's count was carried over.
    EXPECT_LT(system->data->playTime, 10);
}

}  // namespace
