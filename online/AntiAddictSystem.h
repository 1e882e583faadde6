#pragma once
// AntiAddictSystem: the play-time limits for minors and unverified (guest)
// players. It counts the current user's play time per day, stores it, and shows
// the prescribed one-button messages through the channel bridge's message box:
// a reminder to a minor after an hour, a stop for a minor after one and a half
// hours or at night (which returns to the login), and a verification reminder
// to a guest after an hour, repeated every second after each dismissal. The
// channel host may push its own reminder or stop message. Adults are not counted.
// A component kept for the engine context's life (SingletonBase).
//
// Clocks. Play time is counted in steps of the engine's real time (monotonic,
// unaffected by moving the device clock; steps below 0 are ignored and a step
// above kMaxStepSeconds counts as that much, so a stalled loop or a clock jump
// cannot add hours). The calendar rules — which day a count belongs to, and
// night — read the server clock once the login has set it, the device clock
// before; a count that runs over midnight starts the new day from 0.
#include <functional>
#include <optional>
#include <string>

#include "core/Enums.h"
#include "core/TimeController.h"
#include "online/AntiAddictData.h"
#include "online/SingletonBase.h"
#include "platform/core/Coroutine.h"

class AntiAddictSystem : public Zentra::SingletonBase<AntiAddictSystem> {
  public:
    static constexpr const char* kSingletonName = "AntiAddictSystem";
    const char* TypeName() const override { return "AntiAddictSystem"; }

    // Limits in seconds of play.
    static constexpr int kGuestLimit = 3600;
    static constexpr int kChildTipFrom = 3601;
    static constexpr int kChildTipUntil = 5399;
    static constexpr int kChildEndFrom = 5401;
    static constexpr double kMaxStepSeconds = 60.0;

    static constexpr const char* kChildTip = "您已经游戏一小时";
    static constexpr const char* kChildEnd = "根据防沉迷健康系统您已游戏1.5小时，不能继续游戏";
    static constexpr const char* kNight = "深夜禁止游戏";
    static constexpr const char* kGuestEnd = "您体验时间已到，请进行实名认证";

    // --- class-wide operations (on this context's system) ---
    static void Init(const std::string& uid, PersonType type, const std::string& idNumber);
    static void SetTimeout(const std::string& str);
    static void SetTip(const std::string& str);
    static void StartAntiAddict();
    static void StartTimer();
    static void StopTimer();
    static void ClearData();
    // Whether the loop is counting for this user now.
    static bool IsCounting(const std::string& uid);
    static void ResetTime();
    static PersonType GetPersonType(const std::string& idNumber, int currentYear);
    static PersonType GetPersonType(const std::string& idNumber);
    // Night for minors: before 09:00 or from 22:00 on the calendar clock.
    static bool IsNight();
    static bool IsNight(DateTime t);

    // --- state ---
    std::optional<AntiAddictData> data;
    std::string tip;
    std::string timeout;
    bool _canKickOut = false;
    std::optional<double> lastStatTime;  // step-clock reading of the last count

    // One count (StatPlayTime) and one check of the loop; the loop runs these each second.
    void StatPlayTime();
    void Check();
    bool LoopRunning() const { return loop_.IsRunning() && !stopRequested_; }

    // Clocks, replaceable for tests: the step clock in seconds and the device's local time.
    std::function<double()> stepClock;
    std::function<DateTime()> deviceClock;
    // The calendar: the server clock once set, the device clock before.
    DateTime Calendar() const;

    void OnApplicationPause(bool paused) override;

  protected:
    void Awake() override;

  private:
    engine::Routine CheckLoop();
    void RestartLoop();
    void StopLoop();
    bool stopRequested_ = false;
    bool inLoopStep_ = false;

    engine::CoroutineHandle loop_;
    bool timeoutShown_ = false;
    std::string lastTip_;
    bool guestOnScreen_ = false;
};
