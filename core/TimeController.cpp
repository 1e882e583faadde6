/*
 * Keeps a clock in whole seconds and derives the daily counters from its date. A login time passes
 * through parsing and MakeDateTime before InitTime stores it; UpdateClock then moves it forward
 * from frame time. The daily getters and adders all ask CheckDate first, which compares the
 * clock's date with a stamp in PlayerPrefs and rewrites the stamp when they differ. Set the clock
 * before using the counters, or the stamp is made from the minimum date, "00010101".
 */
#include "core/TimeController.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/PlayerPrefs.h"

using namespace std::chrono;

TimeController& TimeController::Instance() {
    return engine::Engine::Current().Singleton<TimeController>();
}

DateTime TimeController::MinValue() {
    return DateTime{sys_days{year{1} / January / 1}.time_since_epoch()};
}

bool TimeController::MakeDateTime(int y, int mo, int d, int h, int mi, int s, DateTime& out) {
    // Ranges are checked on the plain ints, before the casts to unsigned, so a negative month or
    // day cannot turn into a large one. On failure, out is untouched.
    if (y < 1 || y > 9999 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return false;  // 30 February, 29 February of a common year
    out = DateTime{sys_days{date}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s}};
    return true;
}

std::string TimeController::FormatDate(DateTime t) {
    // floor rounds towards the past, so times before 1970, which count as negative, still land on
    // their own day.
    const year_month_day date{floor<days>(t)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

bool TimeController::InitTime(const std::vector<std::string>& time) {
    if (time.size() < 6) {
        engine::Log::Warning("Server time needs six numbers, got {}", time.size());
        return false;
    }
    int v[6];
    for (int i = 0; i < 6; ++i) {
        const std::string& s = time[static_cast<size_t>(i)];
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v[i]);
        // The whole string must be consumed: "08" gives 8, while "8a" or an empty string is
        // refused.
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) {
            engine::Log::Warning("Server time: \"{}\" is not an integer", s);
            return false;
        }
    }
    DateTime t;
    if (!MakeDateTime(v[0], v[1], v[2], v[3], v[4], v[5], t)) {
        engine::Log::Warning("Server time {}-{}-{} {}:{}:{} is not a valid date and time", v[0], v[1], v[2],
                             v[3], v[4], v[5]);
        return false;
    }
    InitTime(t);
    return true;
}

void TimeController::InitTime(DateTime time) {
    initTime = time;
    // Drops the fraction gathered under the old time, so the new one does not tick early.
    oneSecond = 0.0;
}

void TimeController::UpdateClock() {
    UpdateClock(engine::Time::DeltaTime());
}

void TimeController::UpdateClock(double deltaSeconds) {
    if (!IsSet()) return;
    // Every frame's time counts; whole seconds tick the clock and the remainder
    // carries over, so the clock keeps pace with the game's time.
    oneSecond += deltaSeconds;
    // A loop, since one long frame can hold several seconds: 2.5 ticks twice and leaves 0.5.
    while (oneSecond >= 1.0) {
        oneSecond -= 1.0;
        initTime += seconds{1};
    }
}

DateTime TimeController::GetTime(bool isShort) const {
    return isShort ? DateTime{floor<days>(initTime)} : initTime;
}

std::vector<int> TimeController::GetTimeList(bool isShort) const {
    const sys_days day = floor<days>(initTime);
    const year_month_day date{day};
    std::vector<int> list = {static_cast<int>(date.year()),
                             static_cast<int>(static_cast<unsigned>(date.month())),
                             static_cast<int>(static_cast<unsigned>(date.day()))};
    if (!isShort) {
        // What remains after taking off midnight is the time of day, split here into its parts.
        const hh_mm_ss<seconds> tod{initTime - day};
        list.push_back(static_cast<int>(tod.hours().count()));
        list.push_back(static_cast<int>(tod.minutes().count()));
        list.push_back(static_cast<int>(tod.seconds().count()));
    }
    return list;
}

bool TimeController::CheckDate(std::string_view name) const {
    const std::string today = FormatDate(GetTime(false));
    GameManager* gm = GameManager::Instance();
    std::string key = "CheckDate_";
    key += name;
    // Without a manager the stamp carries no user id.
    if (gm) key += gm->UserID;
    // Tested for equality, not order, so a clock set back to an earlier date also starts a new
    // day.
    if (engine::PlayerPrefs::GetString(key) == today) return true;
    engine::PlayerPrefs::SetString(key, today);
    return false;
}

int TimeController::GetDailyInt(std::string_view name, std::string_view valueKey, int resetValue) const {
    // CheckDate writes the stamp as it answers, so call it once per operation and give each value
    // its own name; a second value sharing the name would miss its reset. valueKey is used as
    // given, with no user id added.
    if (CheckDate(name)) return engine::PlayerPrefs::GetInt(valueKey, 0);
    engine::PlayerPrefs::SetInt(valueKey, resetValue);
    return resetValue;
}

void TimeController::AddDailyInt(std::string_view name, std::string_view valueKey, int amount) const {
    // Summed in 64 bits so that 2147483647 + 1 can be clamped instead of overflowing.
    const int64_t sum = CheckDate(name) ? int64_t{engine::PlayerPrefs::GetInt(valueKey, 0)} + amount : amount;
    // A day's count never runs past the int range.
    engine::PlayerPrefs::SetInt(valueKey, static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

float TimeController::GetDailyFloat(std::string_view name, std::string_view valueKey) const {
    if (CheckDate(name)) return engine::PlayerPrefs::GetFloat(valueKey, 0.0f);
    engine::PlayerPrefs::SetFloat(valueKey, 0.0f);
    return 0.0f;
}

void TimeController::AddDailyFloat(std::string_view name, std::string_view valueKey, float amount) const {
    // On a new day the stored value is ignored and the sum starts from 0.
    const float base = CheckDate(name) ? engine::PlayerPrefs::GetFloat(valueKey, 0.0f) : 0.0f;
    engine::PlayerPrefs::SetFloat(valueKey, base + amount);
}
