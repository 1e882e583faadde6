/*
 * Draws the day's missions, measures them by day counters and pays their claims. The game feeds
 * the counters; GetMission then checks the day, draws or loads the list, copies the counters into
 * it and stores it again. A claim goes through GetMission first, is marked in the stored list or
 * flag, and only then is paid and announced. The lists handed out are copies, so changing one has
 * no effect until it is stored with SetTodayMissions.
 */
#include "economy/MissionController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "economy/RewardPayer.h"
#include "online/JsonHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Json.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

constexpr const char* kMissionsKey = "TodayMissions";
constexpr const char* kDrawStamp = "MissionStatus";

// Adds the user id, so players on one device keep separate values. The helpers below pass the bare
// name as the day stamp and this key for the value.
std::string Key(std::string_view name) {
    return std::string(name) + UserController::UserID();
}

int GetInt(std::string_view name) {
    return TimeController::Instance().GetDailyInt(name, Key(name));
}
void AddInt(std::string_view name, int value) {
    TimeController::Instance().AddDailyInt(name, Key(name), value);
}
void MaxInt(std::string_view name, int value) {
    const TimeController& clock = TimeController::Instance();
    const std::string key = Key(name);
    // The day check decides whether the old best still counts. With 900 from yesterday, a first
    // 300 today replaces it; a later 250 then leaves 300.
    if (clock.CheckDate(name))
        PlayerPrefs::SetInt(key, std::max(PlayerPrefs::GetInt(key, 0), value));
    else
        PlayerPrefs::SetInt(key, value);
}
void MaxFloat(std::string_view name, float value) {
    const TimeController& clock = TimeController::Instance();
    const std::string key = Key(name);
    // Same rule as MaxInt: compare within the day, overwrite on a new one.
    if (clock.CheckDate(name))
        PlayerPrefs::SetFloat(key, std::max(PlayerPrefs::GetFloat(key, 0.0f), value));
    else
        PlayerPrefs::SetFloat(key, value);
}

std::vector<int> SplitInts(std::string_view text) {
    std::vector<int> out;
    size_t start = 0;
    // The test is <= so that an empty last part is still seen. "0|3" gives 0, then 3, and ends
    // with start at 4; "5|" gives 5 and a warning, and an empty text gives just a warning.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) bar = text.size();
        const std::string_view part = text.substr(start, bar - start);
        int v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The whole part must be a number: "12a" parses as 12 but stops early, so it is rejected.
        if (ec == std::errc() && end == part.data() + part.size() && !part.empty())
            out.push_back(v);
        else
            Log::Warning("mission reward list: \"{}\" is not a number", part);
        start = bar + 1;
    }
    return out;
}

int Truncated(float v) {
    // Converting NaN, infinity or a float beyond the int range is undefined, so these cases are
    // caught before the cast. 2147483520 is the largest float below 2^31; from there on the result
    // is INT32_MAX. 1234.9 becomes 1234.
    if (!std::isfinite(v) || v <= 0.0f) return 0;
    return v >= 2147483520.0f ? INT32_MAX : static_cast<int>(v);
}

}  // namespace

MissionController& MissionController::Instance() {
    return engine::Engine::Current().Singleton<MissionController>();
}

MissionController::MissionController() {
    LoadTable();
}

void MissionController::LoadTable() {
    auto table = engine::Resources::Instance().LoadTextAsset(kTablePath);
    if (!table) {
        Log::Error("Load File Error!");
        // Without the table no missions can be drawn and the final reward is empty.
        table_.clear();
        return;
    }
    LoadFromText(table->text);
}

void MissionController::LoadFromText(std::string_view json) {
    table_ = Zentra::JsonHelper::FromJson<MissionData>(json);
}

std::vector<Reward> MissionController::ParseRewards(const MissionData& row) {
    const std::vector<int> ids = SplitInts(row.rewardID);
    const std::vector<int> counts = SplitInts(row.rewardCount);
    std::vector<Reward> rewards;
    // "0|3" with "500|2" gives 500 of id 0 and 2 of id 3; with "500" alone, only the first pair
    // remains.
    for (size_t i = 0; i < std::min(ids.size(), counts.size()); ++i)
        rewards.push_back(Reward{ids[i], counts[i]});
    return rewards;
}

// --- the day's missions ---------------------------------------------------------

TodayMission MissionController::TodayMissions() const {
    TodayMission day;
    const std::string text = PlayerPrefs::GetString(Key(kMissionsKey));
    if (!text.empty()) {
        if (engine::JsonResult r = engine::FromJson(text, day); !r) {
            Log::Warning("{} unreadable: {}", kMissionsKey, r.Error());
            // A failed parse may have filled part of the day, so it is dropped whole.
            day = TodayMission{};
        }
    }
    return day;
}

void MissionController::SetTodayMissions(const TodayMission& day) const {
    PlayerPrefs::SetString(Key(kMissionsKey), engine::ToJson(day));
}

std::vector<Mission> MissionController::GetMission() {
    // The check also renews the stamp, so the draw must follow at once: a second call today would
    // take the old list for today's.
    if (!TimeController::Instance().CheckDate(kDrawStamp)) return GetRandomMission();
    // The stamp can be current while this player has no stored list, which also calls for a draw.
    if (!PlayerPrefs::HasKey(Key(kMissionsKey))) return GetRandomMission();
    TodayMission day = TodayMissions();
    RefreshMissionData(day.missions);
    // Stored again because claims work on the stored list, not on the returned copy.
    SetTodayMissions(day);
    return day.missions;
}

std::vector<Mission> MissionController::GetRandomMission() {
    // Every row but the last (the final reward) may be drawn, each at most once.
    std::vector<Mission> pool;
    if (table_.size() > 1) {
        // At a total level of 40 the building mission is already left out; at 39 it can still be
        // drawn.
        const bool noBuilding = GetCurBuildingLevel() >= maxBuildingLevelForMission;
        for (size_t i = 0; i + 1 < table_.size(); ++i) {
            const MissionData& row = table_[i];
            if (noBuilding && row.id == kBuildingMissionID) continue;
            pool.push_back(Mission{row.id, 0, row.targetCount, false, row.description, ParseRewards(row)});
        }
    }
    TodayMission day;
    while (static_cast<int>(day.missions.size()) < todayMissionCount && !pool.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(pool.size()));
        day.missions.push_back(std::move(pool[static_cast<size_t>(i)]));
        // The drawn entry has been moved from, so it must leave the pool before the next draw;
        // this also prevents duplicates.
        pool.erase(pool.begin() + i);
    }
    if (static_cast<int>(day.missions.size()) < todayMissionCount)
        Log::Warning("the mission table has {} drawable missions: the day has that many", day.missions.size());
    // Stored even when short or empty, replacing the previous list along with its claim marks.
    SetTodayMissions(day);
    return day.missions;
}

// Maps a mission id to its counter. A new kind in the table needs a case here, or its progress
// never moves.
bool MissionController::CounterOf(int kind, int& value) const {
    switch (kind) {
        case 0: value = TodayEndless(); return true;
        case 1: value = Truncated(TodayDistance()); return true;
        case 2: value = TodayGold(); return true;
        case 3: value = Truncated(TodayHighestDistance()); return true;
        case 4: value = TodayHighestGold(); return true;
        case 5: value = TodayEndlessBoxCount(); return true;
        case 6: value = TodayBuildingLevelUpCount(); return true;
        case 7: value = TodayUsePropCount(); return true;
        // Kinds 8 and 9 both measure the gold spent today.
        case 8:
        case 9: value = TodayCostGold(); return true;
        default: return false;
    }
}

void MissionController::RefreshMissionData(std::vector<Mission>& missions) {
    for (Mission& m : missions) {
        int value = 0;
        // A count of 5 against a target of 3 is kept as 3, which still completes the mission. An
        // id without a counter keeps its stored count.
        if (CounterOf(m.id, value)) m.curCount = std::min(value, m.targetCount);
    }
}

// Despite its name this makes the claim and does not test for completion; callers check IsComplete
// first.
bool MissionController::HasCompleteMission(int id) {
    TodayMission day = TodayMissions();
    for (Mission& m : day.missions) {
        if (m.id != id) continue;
        if (m.isRewardReceived) return false;
        m.isRewardReceived = true;
        SetTodayMissions(day);
        // Counts towards the final reward. The received mark above ensures that each mission is
        // counted once.
        SetTodayMissionComplete(1);
        return true;
    }
    return false;
}

void MissionController::RecordEndlessData(float distance, int gold) {
    // The distance is added to a running total, where a NaN would spoil the whole day and a
    // negative value would lower it.
    if (!std::isfinite(distance) || distance < 0.0f) distance = 0.0f;
    gold = std::max(gold, 0);
    // The first three calls add up and the last two keep the best: runs of 300 and 500 give a
    // distance of 800 and a best of 500.
    SetTodayEndless(1);
    SetTodayDistance(distance);
    SetTodayGold(gold);
    SetTodayHighestDistance(distance);
    SetTodayHighestGold(gold);
}

float MissionController::GetTodayMissionCompleteRate() {
    // The divisor is the fixed four, not the number drawn: three claims give 0.75.
    return static_cast<float>(TodayMissionComplete()) / static_cast<float>(todayMissionCount);
}

std::vector<Mission> MissionController::GetAllMissionComplete() {
    std::vector<Mission> done;
    // GetMission brings the progress up to date and may start a new day, so this query can write
    // to the store.
    for (const Mission& m : GetMission())
        if (m.IsComplete() && !m.isRewardReceived) done.push_back(m);
    return done;
}

std::vector<Reward> MissionController::GetFinialMissionRewards() const {
    return table_.empty() ? std::vector<Reward>{} : ParseRewards(table_.back());
}

bool MissionController::MissionRedPoint() {
    for (const Mission& m : GetMission())
        if (m.IsComplete() && !m.isRewardReceived) return true;
    // With no single mission left to claim, the point stays on while the final reward is waiting.
    return GetTodayMissionCompleteRate() >= 1.0f && !TodayMissionCompleteReward();
}

int MissionController::GetCurBuildingLevel() const {
    const UserInfo& info = UserController::Instance().userInfo;
    // Summed in a wider type and clamped, so large levels cannot overflow the int result.
    long long sum = 0;
    for (int level : info.funBuildingCurLevel)
        sum += level;
    for (int level : info.foodBuildingCurLevel)
        sum += level;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT32_MAX));
}

// --- claims ---------------------------------------------------------------------

void MissionController::ShowReward(const std::vector<Reward>& rewards) const {
    // A set hook replaces the standard reward tip; without hook or GameManager nothing is shown,
    // though the rewards are already paid.
    if (showReward)
        showReward(rewards, BoxType::None);
    else if (GameManager* gm = GameManager::Instance())
        gm->ShowRewardTip(rewards, BoxType::None);
}

std::vector<Reward> MissionController::GetMissionReward(const std::vector<Reward>& rewards, int id) {
    (void)rewards;  // the entry's copy; today's stored list is what is paid
    // The day check comes first: on a new server day the old list is gone, and
    // a claim from it counts for nothing.
    const std::vector<Mission> today = GetMission();
    GameManager* gm = GameManager::Instance();
    std::vector<Reward> paid;
    if (id >= 0) {
        const auto it = std::find_if(today.begin(), today.end(), [id](const Mission& m) { return m.id == id; });
        // HasCompleteMission comes last because it makes the claim: it must run only after the
        // other tests have passed. It changes the stored list, so the iterator into the local copy
        // stays valid.
        if (it == today.end() || !it->IsComplete() || it->isRewardReceived || !HasCompleteMission(id)) {
            Log::Info("mission {}: nothing to claim today", id);
            if (gm) gm->onRedPointChanged.Raise();  // the shown list refreshes
            return {};
        }
        paid = it->rewardList;
    } else {
        // All four claims are needed and the final reward may be taken once; the flag is set
        // before payment, as with single missions.
        if (GetTodayMissionCompleteRate() < 1.0f || TodayMissionCompleteReward()) {
            Log::Info("the final mission reward: nothing to claim today");
            if (gm) gm->onRedPointChanged.Raise();
            return {};
        }
        SetTodayMissionCompleteReward(true);
        paid = GetFinialMissionRewards();
    }
    RewardPayer::Pay(paid);
    if (gm) {
        // Raised after the payment, so listeners that read the balance find the rewards already
        // credited.
        gm->onMissionRewardReceived.Raise();
        gm->onRedPointChanged.Raise();
    }
    ShowReward(paid);
    return paid;
}

std::vector<Reward> MissionController::GetAllMissionReward(const std::vector<Mission>& missions) {
    std::vector<Reward> paid;
    // The loop runs over today's claimable missions, so a repeated id in the request is paid once
    // and an outdated one not at all.
    for (const Mission& m : GetAllMissionComplete()) {
        const bool asked =
            std::any_of(missions.begin(), missions.end(), [&m](const Mission& x) { return x.id == m.id; });
        if (!asked || !HasCompleteMission(m.id)) continue;
        paid.insert(paid.end(), m.rewardList.begin(), m.rewardList.end());
    }
    GameManager* gm = GameManager::Instance();
    if (paid.empty()) {
        if (gm) gm->onRedPointChanged.Raise();
        return {};
    }
    // The claims are gathered into one payment and one reward display, with each of them marked
    // beforehand.
    RewardPayer::Pay(paid);
    if (gm) {
        gm->onMissionRewardReceived.Raise();
        gm->onRedPointChanged.Raise();
    }
    ShowReward(paid);
    return paid;
}

// --- the day counters -------------------------------------------------------------

int MissionController::TodayEndless() const { return GetInt("TodayEndless"); }
// The setters for counts and totals add to today's value despite their names: calling this twice
// with 1 gives 2.
void MissionController::SetTodayEndless(int value) const { AddInt("TodayEndless", value); }
float MissionController::TodayDistance() const {
    return TimeController::Instance().GetDailyFloat("TodayDistance", Key("TodayDistance"));
}
void MissionController::SetTodayDistance(float value) const {
    TimeController::Instance().AddDailyFloat("TodayDistance", Key("TodayDistance"), value);
}
int MissionController::TodayGold() const { return GetInt("TodayGold"); }
void MissionController::SetTodayGold(int value) const { AddInt("TodayGold", value); }
float MissionController::TodayHighestDistance() const {
    return TimeController::Instance().GetDailyFloat("TodayHighestDistance", Key("TodayHighestDistance"));
}
// The two "Highest" setters keep the larger value instead of adding.
void MissionController::SetTodayHighestDistance(float value) const { MaxFloat("TodayHighestDistance", value); }
int MissionController::TodayHighestGold() const { return GetInt("TodayHighestGold"); }
void MissionController::SetTodayHighestGold(int value) const { MaxInt("TodayHighestGold", value); }
int MissionController::TodayMissionComplete() const { return GetInt("TodayMissionComplete"); }
void MissionController::SetTodayMissionComplete(int value) const { AddInt("TodayMissionComplete", value); }
int MissionController::TodayEndlessBoxCount() const { return GetInt("TodayEndlessBoxCount"); }
void MissionController::SetTodayEndlessBoxCount(int value) const { AddInt("TodayEndlessBoxCount", value); }
int MissionController::TodayUsePropCount() const { return GetInt("TodayUsePropCount"); }
void MissionController::SetTodayUsePropCount(int value) const { AddInt("TodayUsePropCount", value); }
int MissionController::TodayCostGold() const { return GetInt("TodayCostGold"); }
void MissionController::SetTodayCostGold(int value) const { AddInt("TodayCostGold", value); }
int MissionController::TodayBuildingLevelUpCount() const { return GetInt("TodayBuildingLevelUpCount"); }
void MissionController::SetTodayBuildingLevelUpCount(int value) const {
    AddInt("TodayBuildingLevelUpCount", value);
}
bool MissionController::TodayMissionCompleteReward() const {
    // Only a value above 0 means claimed: the setter stores 1, and the -1 passed here reads as
    // unclaimed.
    return TimeController::Instance().GetDailyInt("TodayMissionCompleteReward", Key("TodayMissionCompleteReward"),
                                                  -1) > 0;
}
void MissionController::SetTodayMissionCompleteReward(bool value) const {
    // Passing false changes nothing; the flag is cleared by the change of day.
    if (!value) return;
    // The stamp is taken first, so the next read today does not reset the flag.
    TimeController::Instance().CheckDate("TodayMissionCompleteReward");
    PlayerPrefs::SetInt(Key("TodayMissionCompleteReward"), 1);
}
