/*
 * Derives the sign-in page, its claimed marks and the month card's state from stored counts and
 * dates, and pays out the claims. One running count drives the sign-in: its remainder by the table
 * size picks the entry to pay and the page to show, while "SevenCountDate" keeps a page completed
 * today in view until the date changes. A claim runs in a fixed order: check, record, pay, raise
 * the events, show the reward. The month card follows the same order with its two dates in the
 * player record.
 */
#include "economy/WelfareController.h"

#include <algorithm>
#include <chrono>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "online/JsonHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

// The user id in the key keeps the sign-ins of several players on one device apart.
std::string Key(std::string_view name) {
    return std::string(name) + UserController::UserID();
}

// A stored year, month, day as a day number; nullopt for fewer than three
// values or no such date.
std::optional<std::chrono::sys_days> DayOf(const std::vector<int>* date) {
    using namespace std::chrono;
    if (!date || date->size() < 3) return std::nullopt;
    DateTime t;
    if (!TimeController::MakeDateTime((*date)[0], (*date)[1], (*date)[2], 0, 0, 0, t)) return std::nullopt;
    // Dropping the time of day makes differences count calendar days: from 23:59 to 00:01 is one
    // day.
    return floor<days>(t);
}

}  // namespace

WelfareController& WelfareController::Instance() {
    return engine::Engine::Current().Singleton<WelfareController>();
}

WelfareController::WelfareController() {
    LoadTable();
}

void WelfareController::LoadTable() {
    auto table = engine::Resources::Instance().LoadTextAsset(kTablePath);
    if (!table) {
        Log::Error("Load File Error!");
        // An empty table turns sign-in off: the page is empty and CanSignIn refuses.
        table_.clear();
        return;
    }
    LoadFromText(table->text);
}

void WelfareController::LoadFromText(std::string_view json) {
    table_ = Zentra::JsonHelper::FromJson<Welfare>(json);
    // Such a table is still used, with a shorter last page: ten entries make pages of seven and
    // three. An empty table passes without the warning.
    if (table_.size() % welfareRound != 0)
        Log::Warning("the sign-in table has {} entries, not a multiple of {}", table_.size(), welfareRound);
}

// --- stored state -------------------------------------------------------------

int WelfareController::SignInDayCount() const {
    // The count is used with % to index the table, where a negative value would give a negative
    // position.
    return std::max(PlayerPrefs::GetInt(Key("SignInDayCount"), 0), 0);
}

void WelfareController::SetSignInDayCount(int value) const {
    value = std::max(value, 0);
    PlayerPrefs::SetInt(Key("SignInDayCount"), value);
    // Zero is a multiple of seven too, so resetting the count also marks today.
    if (value % welfareRound == 0) SetSevenCountDate(Today());
}

std::string WelfareController::LastestSignInDate() const {
    return PlayerPrefs::GetString(Key("LastestSignInDate"));
}
void WelfareController::SetLastestSignInDate(const std::string& date) const {
    PlayerPrefs::SetString(Key("LastestSignInDate"), date);
}
std::string WelfareController::SevenCountDate() const {
    return PlayerPrefs::GetString("SevenCountDate");
}
void WelfareController::SetSevenCountDate(const std::string& date) const {
    PlayerPrefs::SetString("SevenCountDate", date);
}

bool WelfareController::CheckSevenCountDate() const {
    // The count is tested as well because the date is shared by the device's players: at a count
    // of 3, a mark another player left today has no effect.
    return SignInDayCount() % welfareRound == 0 && SevenCountDate() == Today();
}

std::string WelfareController::Today() {
    return TimeController::FormatDate(TimeController::Instance().GetTime(true));
}

// --- the page -------------------------------------------------------------------

std::vector<Welfare> WelfareController::GetWelfare() const {
    const int n = static_cast<int>(table_.size());
    if (n == 0) return {};
    // With 14 entries and the seventh sign-in made today, the count 7 is lowered to 6 and the
    // first page stays. Tomorrow 7 is used as it is and the second page, from entry 7, appears.
    const int a = CheckSevenCountDate() ? 1 : 0;
    // The device-wide "SevenCountDate" may be another player's: with a count of
    // 0 the page is the first, never one before it.
    const int c = std::max(SignInDayCount() - a, 0) % n;
    const int start = welfareRound * (c / welfareRound);
    std::vector<Welfare> page;
    // The bound by n cuts the last page short when the table is not a multiple of seven.
    for (int i = start; i < std::min(start + welfareRound, n); ++i)
        page.push_back(table_[static_cast<size_t>(i)]);
    return page;
}

bool WelfareController::IsSignIn(int id) const {
    const int n = static_cast<int>(table_.size());
    if (n == 0) return false;
    const int count = SignInDayCount();
    // On the day the table's last entry was signed (the count a whole number of
    // cycles) the finished cycle is still shown, every entry of it claimed.
    if (count > 0 && count % n == 0 && CheckSevenCountDate()) return id >= 0 && id < n;
    // Ids are table positions from 0. With 14 entries a count of 16 leaves 2, so entries 0 and 1
    // are claimed in the new cycle.
    return id < count % n;
}

int WelfareController::SignInDay(int id) const {
    const int n = static_cast<int>(table_.size());
    if (n == 0) return id;
    int count = SignInDayCount();
    if (count > 0 && count % n == 0 && CheckSevenCountDate()) --count;  // the finished cycle, as above
    // Adds the entries of the finished cycles: with 14 entries and a count of 16, id 3 gives 3 +
    // 14 = 17. On the day the count reaches 14 it is taken as 13, so id 3 still gives 3.
    return id + (count / n) * n;
}

bool WelfareController::CanSignIn(const std::string& date) const {
    return !table_.empty() && date != LastestSignInDate();
}

// Does not ask CanSignIn itself, and each call with a table moves the count on, so the caller must
// check first.
std::optional<Reward> WelfareController::GetReward(const std::string& date) const {
    const int n = static_cast<int>(table_.size());
    if (n == 0) return std::nullopt;
    // The day is recorded before the count and the reward: a process killed in
    // between has signed in without pay, never paid twice.
    SetLastestSignInDate(date);
    const int count = SignInDayCount() + 1;
    // Written directly because SetSignInDayCount would mark the page with Today(), while here the
    // mark must carry the date passed in.
    PlayerPrefs::SetInt(Key("SignInDayCount"), count);
    if (count % welfareRound == 0) SetSevenCountDate(date);
    // The count is already raised, hence the minus one: with 14 entries the 14th sign-in pays
    // entry 13 and the 15th entry 0 again.
    const Welfare& entry = table_[static_cast<size_t>((count - 1) % n)];
    return Reward{entry.rewardID, entry.rewardCount};
}

void WelfareController::ShowReward(const Reward& reward) const {
    // A handler set here replaces the GameManager's tip. With neither, nothing is shown, but the
    // reward has been paid by then.
    if (showReward)
        showReward({reward}, BoxType::None);
    else if (GameManager* gm = GameManager::Instance())
        gm->ShowRewardTip(reward, BoxType::None);
}

std::optional<Reward> WelfareController::GetSignInReward() {
    // Read once, so the check and the record use the same day even if midnight passes in between.
    const std::string date = Today();
    if (!CanSignIn(date)) {
        Log::Info("sign-in: already signed in on {} (or no table)", date);
        return std::nullopt;
    }
    const std::optional<Reward> reward = GetReward(date);
    if (!reward) return std::nullopt;
    UserController::Instance().GetReward(reward->id, reward->count);
    if (GameManager* gm = GameManager::Instance()) {
        // Raised after the record and the payment, so listeners that read the state find the claim
        // done.
        gm->onWelfareRewardReceived.Raise();
        gm->onRedPointChanged.Raise();
    }
    ShowReward(*reward);
    return reward;
}

// --- the month card -------------------------------------------------------------

int WelfareController::MonthCardRemainTime() const {
    const std::optional<std::chrono::sys_days> start = DayOf(UserController::Instance().MonthCardBuyTime());
    // An unreadable date counts as no card. The same -1 is also the value on the day after the
    // card's last.
    if (!start) return -1;
    const auto today = std::chrono::floor<std::chrono::days>(TimeController::Instance().GetTime(true));
    const long long passed = (today - *start).count();
    // Bought on 1 March, the card gives 29 that day, 0 on 30 March and -1 on 31 March. The upper
    // bound holds a purchase date later than today at 29; the lower one keeps the value within
    // int.
    return static_cast<int>(std::clamp<long long>(monthCardDays - 1 - passed, -1000000, monthCardDays - 1));
}

bool WelfareController::CanGetMonthCardReward() const {
    const std::optional<std::chrono::sys_days> last =
        DayOf(UserController::Instance().MonthCardReceiveTime());
    // No stored claim date means refusal, not a first claim.
    if (!last) return false;
    const auto today = std::chrono::floor<std::chrono::days>(TimeController::Instance().GetTime(true));
    // The card pays only while it runs: its thirtieth day is the last.
    return *last != today && MonthCardRemainTime() >= 0;
}

bool WelfareController::ReceiveMonthCardReward() {
    if (!CanGetMonthCardReward()) {
        Log::Info("month card: nothing to claim today");
        return false;
    }
    UserController& users = UserController::Instance();
    const std::vector<int> today = TimeController::Instance().GetTimeList(true);
    // The claim date and the diamonds go into the record together, in one save.
    users.userInfo.monthCardReceiveTime = today;
    GameManager* gm = GameManager::Instance();
    const int before = users.TotalDiamond();
    const int after = UserController::SaturatingAdd(before, monthCardDiamonds, "diamonds");
    // If the addition leaves the total unchanged, or there is no GameManager, the record is saved
    // here directly, so that the claim date set above is still stored.
    if (gm && after != before) {
        gm->SetTotalDiamond(after);
    } else {
        users.userInfo.totalDiamond = after;
        users.SaveUserRecord();
    }
    if (gm) {
        gm->onMonthCardRewardReceived.Raise();
        gm->onRedPointChanged.Raise();
    }
    // The diamonds are already in the total; this passes them on for display.
    ShowReward(Reward{1, monthCardDiamonds});
    return true;
}
