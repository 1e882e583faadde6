/*
 * Keeps one user's play-time count in PlayerPrefs as text and brings it back. Init rebuilds the
 * count from the stored text, Save writes it and StartDay moves it to a new date. The key is made
 * from uid, so uid has to be set before a read or a write.
 */
#include "online/AntiAddictData.h"

#include <charconv>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/data/PlayerPrefs.h"

std::string AntiAddictData::DayText(DateTime t) {
    const std::chrono::year_month_day d{std::chrono::floor<std::chrono::days>(t)};
    return std::to_string(static_cast<int>(d.year())) + "-" +
           std::to_string(static_cast<unsigned>(d.month())) + "-" +
           std::to_string(static_cast<unsigned>(d.day()));
}

void AntiAddictData::Init(const std::string& userId, PersonType type, const std::string& number,
                          DateTime today) {
    uid = userId;
    personType = type;
    idNumber = number;
    day = DayText(today);
    playTime = 0;
    playMinutes = 0;
    const std::string stored = engine::PlayerPrefs::GetString(Key());
    const size_t colon = stored.find(':');
    const std::string storedDay = colon == std::string::npos ? stored : stored.substr(0, colon);
    // With today 2024-3-6, a stored "2024-3-5:1200" ends here with playTime still 0, while a guest
    // goes on to read the 1200.
    if (storedDay != day && personType != PersonType::Guest) return;  // a new day starts from 0
    if (colon == std::string::npos) return;
    const char* first = stored.data() + colon + 1;
    const char* last = stored.data() + stored.size();
    int seconds = 0;
    // The whole rest must be a number: "12x" stops at the x, so end differs from last and the
    // count becomes 0.
    auto [end, ec] = std::from_chars(first, last, seconds);
    // A value that cannot be read counts as 0 seconds; so does a negative one.
    if (ec != std::errc() || end != last || seconds < 0) seconds = 0;
    playTime = seconds;
    playMinutes = playTime / 60;
}

void AntiAddictData::Save() const {
    engine::PlayerPrefs::SetString(Key(), day + ":" + std::to_string(playTime));
    engine::Log::Info("写入时间................{} total {}", day, playTime);
}

void AntiAddictData::StartDay(DateTime today) {
    day = DayText(today);
    // A guest keeps the count; the new date is stored with the next Save.
    if (personType == PersonType::Guest) return;
    playTime = 0;
    playMinutes = 0;
    Save();
}
