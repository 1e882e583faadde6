#pragma once
// MissionController: the daily missions. It reads "Data/MissionInfo", draws four
// missions each server day, keeps the day counters that measure them (runs,
// distance, gold, best run, boxes collected, buildings levelled, props used, gold
// spent) and the claims. One per engine context, made on first use (which reads
// the table); reached through the GameManager, whose mission operations forward
// here.
//
// Everything of a day lives in per-player settings-store keys (the name followed
// by the user id) and resets lazily by the day stamp of TimeController on the
// server clock: each counter at its first read or write of a new day, the missions
// at the first GetMission of the day.
//
// A claim runs the day check first and looks the mission up in today's stored
// list, so a claim from a list shown before midnight, a second tap or a mission
// not yet complete pays nothing. The claim is marked before the rewards are
// credited (in one save): a process killed in between loses the reward rather
// than paying it twice.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "economy/Mission.h"

class MissionController {
  public:
    static constexpr const char* kTablePath = "Data/MissionInfo";
    static constexpr int todayMissionCount = 4;
    // From this total park building level on, no building mission is drawn.
    static constexpr int maxBuildingLevelForMission = 40;
    static constexpr int kBuildingMissionID = 6;

    static MissionController& Instance();
    MissionController();

    void LoadTable();
    void LoadFromText(std::string_view json);
    const std::vector<MissionData>& Table() const { return table_; }
    // A row's rewards: the "|" lists paired up to the shorter one.
    static std::vector<Reward> ParseRewards(const MissionData& row);

    // The day's missions with fresh progress; a new draw on a new server day.
    std::vector<Mission> GetMission();
    // Draws and stores a new day: up to four distinct rows other than the last
    // (no building mission once the park's level reaches 40); fewer when the
    // table has fewer such rows.
    std::vector<Mission> GetRandomMission();
    // Each mission's curCount from its counter, at most its target.
    void RefreshMissionData(std::vector<Mission>& missions);
    // Marks today's mission `id` claimed and counts it; false when it is not
    // among today's or was claimed already.
    bool HasCompleteMission(int id);

    // The end of a run (finished or given up).
    void RecordEndlessData(float distance, int gold);

    float GetTodayMissionCompleteRate();
    // Today's missions that are complete and not yet claimed.
    std::vector<Mission> GetAllMissionComplete();
    // The rewards of the table's last row (empty without a table).
    std::vector<Reward> GetFinialMissionRewards() const;
    bool MissionRedPoint();
    // The sum of every fun and food building's level in the player's record.
    int GetCurBuildingLevel() const;

    // --- claims (tips and the reward frame through the hooks) ---
    // id >= 0: today's mission id, when complete and unclaimed; id < 0: the final
    // reward, when all four were claimed today and it was not. The rewards paid
    // are today's stored ones (the entry's list is only shown); empty when refused.
    std::vector<Reward> GetMissionReward(const std::vector<Reward>& rewards, int id);
    // Every complete, unclaimed mission of today among `missions`, paid together.
    std::vector<Reward> GetAllMissionReward(const std::vector<Mission>& missions);
    std::vector<Reward> GetMissionCompleteReward() { return GetMissionReward(GetFinialMissionRewards(), -1); }

    // --- the day counters ---
    int TodayEndless() const;
    void SetTodayEndless(int value) const;
    float TodayDistance() const;
    void SetTodayDistance(float value) const;
    int TodayGold() const;
    void SetTodayGold(int value) const;
    float TodayHighestDistance() const;
    void SetTodayHighestDistance(float value) const;
    int TodayHighestGold() const;
    void SetTodayHighestGold(int value) const;
    int TodayMissionComplete() const;
    void SetTodayMissionComplete(int value) const;
    int TodayEndlessBoxCount() const;
    void SetTodayEndlessBoxCount(int value) const;
    int TodayUsePropCount() const;
    void SetTodayUsePropCount(int value) const;
    int TodayCostGold() const;
    void SetTodayCostGold(int value) const;
    int TodayBuildingLevelUpCount() const;
    void SetTodayBuildingLevelUpCount(int value) const;
    bool TodayMissionCompleteReward() const;
    void SetTodayMissionCompleteReward(bool value) const;
    // The stored day (no day check); empty when none is stored.
    TodayMission TodayMissions() const;
    void SetTodayMissions(const TodayMission& day) const;

    // The counter that measures a mission kind, truncated to an int; false for a
    // kind without one.
    bool CounterOf(int kind, int& value) const;

    std::function<void(const std::vector<Reward>& rewards, BoxType type)> showReward;

  private:
    void ShowReward(const std::vector<Reward>& rewards) const;

    std::vector<MissionData> table_;
};
