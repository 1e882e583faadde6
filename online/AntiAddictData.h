#pragma once
// AntiAddictData: the current user's play-time counter of the anti-addiction
// timer, and its stored form. Owned by AntiAddictSystem.
//
// Stored under "playtime_" + the user id as the date, year-month-day without
// leading zeros (2024-3-5), ":" and the play time in seconds. A guest's time
// carries over from any day; everyone else's starts from 0 on a new day.
#include <string>

#include "core/Enums.h"
#include "core/TimeController.h"

struct AntiAddictData {
    PersonType personType = PersonType::None;
    std::string uid;
    std::string idNumber;
    int playTime = 0;      // seconds counted today (guests: in total)
    int playMinutes = 0;   // change detector for saving
    std::string guestEnd;  // the guest's verification message once past the limit
    std::string day;       // the calendar day the count belongs to ("2024-3-5")

    // Stores the three values and reads the stored play time of `today`.
    void Init(const std::string& userId, PersonType type, const std::string& number, DateTime today);
    // Writes the play time under today's date and logs it.
    void Save() const;
    // A new calendar day: everyone but a guest starts again from 0.
    void StartDay(DateTime today);

    bool IsGuestLike() const { return personType == PersonType::Guest || personType == PersonType::None; }
    std::string Key() const { return "playtime_" + uid; }
    // "2024-3-5".
    static std::string DayText(DateTime t);
};
