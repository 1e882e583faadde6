#pragma once
// TimeController: the game's own clock. The game never trusts the device clock:
// the login sets this clock from the server's time, and from then on it advances
// by the game's scaled frame time (so it stands still in the background and while
// the time scale is 0). Until it is set it reads the minimum date-time,
// 0001-01-01 00:00:00, and does not advance. Everything daily compares dates of
// this clock, through the day-stamp rule CheckDate. One per engine context.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// A date and time to the second, on the proleptic Gregorian calendar, no time zone
// (the server's local time as it sent it).
using DateTime = std::chrono::sys_seconds;

class TimeController {
  public:
    static TimeController& Instance();

    // 0001-01-01 00:00:00: the clock's value until the login sets it.
    static DateTime MinValue();
    // The date-time of these fields, or false when they name no valid date and time.
    static bool MakeDateTime(int year, int month, int day, int hour, int minute, int second, DateTime& out);
    // "yyyyMMdd": four-digit year, two-digit month and day, no separators.
    static std::string FormatDate(DateTime t);

    // Sets the clock from six decimal integers: year, month, day, hour, minute,
    // second (entries past the sixth are ignored). False, leaving the clock as it
    // was, when there are fewer than six, one is not an integer, or they name no
    // valid date and time.
    bool InitTime(const std::vector<std::string>& time);
    void InitTime(DateTime time);

    // Advances the clock by the frame's scaled duration; called once a frame by the
    // game manager. Nothing happens until the clock is set.
    void UpdateClock();
    void UpdateClock(double deltaSeconds);

    // The clock; with isShort the date alone (time of day 00:00:00).
    DateTime GetTime(bool isShort) const;
    // Year, month, day, and with isShort false also hour, minute, second.
    std::vector<int> GetTimeList(bool isShort) const;
    bool IsSet() const { return initTime != MinValue(); }

    // The day-stamp rule of every daily counter: true when the counter `name` was
    // already reset today; otherwise records today under "CheckDate_" + name + the
    // user id and returns false, so only the first call of a new day is false.
    bool CheckDate(std::string_view name) const;

    // A daily counter under valueKey, reset by the day stamp `name`: reading on a
    // new day stores and returns 0; adding on a new day stores the amount alone.
    // Flags are int counters read as true above 0.
    int GetDailyInt(std::string_view name, std::string_view valueKey, int resetValue = 0) const;
    void AddDailyInt(std::string_view name, std::string_view valueKey, int amount) const;
    float GetDailyFloat(std::string_view name, std::string_view valueKey) const;
    void AddDailyFloat(std::string_view name, std::string_view valueKey, float amount) const;

    DateTime initTime = MinValue();
    // Frame time gathered towards the next whole second, in [0, 1).
    double oneSecond = 0.0;
};
