/*
 * Counts play time and turns the limits into messages. Init loads the user's counter and starts a
 * coroutine that runs Check about once per real second; Check first lets StatPlayTime add the
 * elapsed seconds and set `timeout`, `tip` or the guest text, then shows at most one message. The
 * channel host feeds the same `timeout` and `tip` through SetTimeout and SetTip. `_canKickOut`
 * holds back stop and guest messages without stopping the count.
 */
#include "online/AntiAddictSystem.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>

#include "core/GameManager.h"
#include "online/SDKManagerCopy.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using engine::Log;

namespace {

DateTime DeviceLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateTime t{};
    // tm counts years from 1900 and months from 0. Its seconds can reach 60 on a leap second,
    // hence the cap.
    TimeController::MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                 local.tm_min, std::min(local.tm_sec, 59), t);
    return t;
}

int CurrentYear(DateTime t) {
    return static_cast<int>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(t)}.year());
}

}  // namespace

void AntiAddictSystem::Awake() {
    SingletonBase::Awake();
    stepClock = [] { return engine::Time::RealtimeSinceStartup(); };
    deviceClock = DeviceLocalTime;
}

DateTime AntiAddictSystem::Calendar() const {
    const TimeController& clock = TimeController::Instance();
    if (clock.IsSet()) return clock.GetTime(false);
    return deviceClock ? deviceClock() : DeviceLocalTime();
}

// Replaces the user's counter and the display flags but leaves a pending `tip` or `timeout` in
// place; ClearData is what empties those.
void AntiAddictSystem::Init(const std::string& uid, PersonType type, const std::string& idNumber) {
    Log::Info("初始化防沉迷系统");
    AntiAddictSystem* self = instance();
    if (!self) return;
    AntiAddictData d;
    d.Init(uid, type, idNumber, self->Calendar());
    self->data = std::move(d);
    // Counting starts now: time before this user's counter existed is not theirs.
    self->lastStatTime = self->stepClock();
    self->timeoutShown_ = false;
    self->guestOnScreen_ = false;
    self->lastTip_.clear();
    // Stop messages are allowed before the first check, so a minor starting at
    // night is stopped by it.
    self->_canKickOut = true;
    self->RestartLoop();
}

void AntiAddictSystem::SetTimeout(const std::string& str) {
    Log::Info("SetTimeout::{}", str);
    if (AntiAddictSystem* self = instance()) self->timeout = str;
}

void AntiAddictSystem::SetTip(const std::string& str) {
    if (AntiAddictSystem* self = instance()) self->tip = str;
}

void AntiAddictSystem::StartAntiAddict() {
    if (AntiAddictSystem* self = existing()) self->RestartLoop();
}

void AntiAddictSystem::StartTimer() {
    Log::Info("防沉迷 踢出启动...............");
    if (AntiAddictSystem* self = instance()) self->_canKickOut = true;
}

// Counting goes on while this is off. A pending timeout stays stored and is shown by the loop
// after StartTimer.
void AntiAddictSystem::StopTimer() {
    Log::Info("防沉迷 踢出关闭...............");
    if (AntiAddictSystem* self = existing()) self->_canKickOut = false;
}

void AntiAddictSystem::ClearData() {
    Log::Info("LoginCallback ClearData");
    AntiAddictSystem* self = existing();
    if (!self) return;
    self->tip.clear();
    self->timeout.clear();
    // The loop is not stopped here; without data its Check returns at once until the next Init.
    self->data.reset();
}

bool AntiAddictSystem::IsCounting(const std::string& uid) {
    const AntiAddictSystem* self = existing();
    return self && self->data && self->data->uid == uid && self->LoopRunning();
}

void AntiAddictSystem::ResetTime() {
    AntiAddictSystem* self = existing();
    if (!self || !self->data || self->data->personType != PersonType::Adult) return;
    Log::Info("clear play time...................");
    self->data->playTime = 0;
    self->data->Save();
}

PersonType AntiAddictSystem::GetPersonType(const std::string& idNumber) {
    const AntiAddictSystem* self = existing();
    return GetPersonType(idNumber, CurrentYear(self ? self->Calendar() : DeviceLocalTime()));
}

// Anything malformed counts as Child, the stricter answer; only an empty id and "guest" have types
// of their own.
PersonType AntiAddictSystem::GetPersonType(const std::string& idNumber, int currentYear) {
    if (idNumber.empty()) return PersonType::None;
    if (idNumber == "guest") return PersonType::Guest;
    if (idNumber.size() != 18) return PersonType::Child;
    // Characters 7 to 14 (counting from 1) are the birth date, yyyyMMdd.
    const std::string date = idNumber.substr(6, 8);
    if (!std::all_of(date.begin(), date.end(), [](unsigned char c) { return std::isdigit(c); }))
        return PersonType::Child;
    const int y = std::stoi(date.substr(0, 4));
    const int m = std::stoi(date.substr(4, 2));
    const int d = std::stoi(date.substr(6, 2));
    DateTime birth;
    // Rejects impossible dates such as month 13; `birth` itself is not used further.
    if (!TimeController::MakeDateTime(y, m, d, 0, 0, 0, birth)) return PersonType::Child;
    // Only the years are compared.
    return currentYear - y < 18 ? PersonType::Child : PersonType::Adult;
}

bool AntiAddictSystem::IsNight() {
    const AntiAddictSystem* self = existing();
    return IsNight(self ? self->Calendar() : DeviceLocalTime());
}

bool AntiAddictSystem::IsNight(DateTime t) {
    const auto sinceMidnight = t - std::chrono::floor<std::chrono::days>(t);
    const int hour = static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(sinceMidnight).count());
    // 08:59 and 22:00 are night, 09:00 and 21:59 are not.
    return hour < 9 || hour > 21;
}

void AntiAddictSystem::StatPlayTime() {
    if (!data || data->personType == PersonType::Adult) return;
    const double now = stepClock();
    if (!lastStatTime) lastStatTime = now;
    double step = now - *lastStatTime;
    if (step < 0) {
        // The clock went back: nothing is counted and counting goes on from here.
        lastStatTime = now;
        return;
    }
    const int seconds = static_cast<int>(std::min(step, kMaxStepSeconds));
    // The limits below are looked at only when at least one whole second was counted.
    if (seconds == 0) return;
    // Whole seconds only: the rest of this step stays for the next count.
    lastStatTime = step > kMaxStepSeconds ? now : *lastStatTime + seconds;

    // The day change comes before the addition, so this step's seconds belong to the new day.
    const DateTime today = Calendar();
    if (AntiAddictData::DayText(today) != data->day) {
        data->StartDay(today);
        lastTip_.clear();  // the new day's reminder is shown again
    }
    data->playTime += seconds;

    // Saves when the count enters another block of ten seconds: 3599 gives 359 and 3600 gives 360.
    // `playMinutes` holds that block number, not minutes.
    const int detector = data->playTime / 10;
    if (detector != data->playMinutes) {
        data->playMinutes = detector;
        data->Save();
    }
    if (data->IsGuestLike()) {
        // Stays set once past the limit, which is why the message returns after each dismissal.
        if (data->playTime > kGuestLimit) data->guestEnd = kGuestEnd;
        return;
    }
    if (data->personType != PersonType::Child) return;
    // Night comes first, so a minor at night gets the stop however little was played.
    if (IsNight(today)) {
        timeout = kNight;
    } else if (data->playTime >= kChildEndFrom) {
        timeout = kChildEnd;
    } else if (data->playTime >= kChildTipFrom && data->playTime <= kChildTipUntil) {
        // Set again on each count in this range; Check compares it with `lastTip_` so that it
        // appears once.
        tip = kChildTip;
    }
}

void AntiAddictSystem::Check() {
    if (!data) return;
    StatPlayTime();
    SDKManagerCopy* bridge = SDKManagerCopy::Instance();
    if (!bridge) return;
    if (!timeout.empty() && !timeoutShown_) {
        // Returning here also holds back tips while a stop is waiting for permission.
        if (!_canKickOut) return;
        timeoutShown_ = true;
        // The loop ends here; called from outside the loop, it is stopped now.
        stopRequested_ = true;
        // Inside the loop the coroutine must not be stopped from its own running step, so there
        // the flag alone makes CheckLoop leave after Check.
        if (!inLoopStep_) StopLoop();
        bridge->ShowMessage(timeout, [this] {
            // `timeout` keeps its text, so a loop restarted without ClearData shows the stop
            // again.
            timeoutShown_ = false;
            if (SDKManagerCopy* b = SDKManagerCopy::Instance()) b->ToLoginPanel();
        });
        return;
    }
    if (!tip.empty() && tip != lastTip_) {
        lastTip_ = tip;
        tip.clear();
        bridge->ShowMessage(lastTip_, [] {});
        return;
    }
    if (data && !data->guestEnd.empty() && _canKickOut && !guestOnScreen_) {
        // Set before the call, so a callback run at once still clears it.
        guestOnScreen_ = true;
        bridge->ShowMessage(data->guestEnd, [this] { guestOnScreen_ = false; });
    }
}

engine::Routine AntiAddictSystem::CheckLoop() {
    // Real seconds: the limits go on counting while the game's time scale is 0
    // (a paused run is still time in the game).
    while (!stopRequested_) {
        inLoopStep_ = true;
        Check();
        inLoopStep_ = false;
        // Tested again right after Check, so a stop ends the loop without another second's wait.
        if (stopRequested_) break;
        co_await engine::WaitRealSeconds(1.0f);
    }
}

void AntiAddictSystem::RestartLoop() {
    // The old loop goes first, so two loops never count side by side. The flag must be cleared
    // before the new one starts, because its first test would end it.
    StopLoop();
    stopRequested_ = false;
    loop_ = StartCoroutine(CheckLoop());
}

void AntiAddictSystem::StopLoop() {
    if (loop_.IsRunning()) StopCoroutine(loop_);
    loop_ = {};
}

// On resume the mark moves to now, so ten minutes away add nothing, not even the capped 60
// seconds.
void AntiAddictSystem::OnApplicationPause(bool paused) {
    Log::Info("OnApplicationPause{}", paused);
    // Time in the background is not play time.
    if (!paused && stepClock) lastStatTime = stepClock();
}
