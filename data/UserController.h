#pragma once
// UserController: owns the player's record (UserInfo) from the login on, and
// every rule that reads or changes it. Each change is saved at once through one
// place, PostRequest: the save counter is raised, the whole record is written as
// JSON to the settings store under "data_" + the user id, and the same text goes
// to the cloud-save sink (the online code sets it; none set: nothing is posted).
// One per engine context; other code reaches it through the GameManager.
//
// A record text that cannot be used (not JSON, a field of the wrong type) never
// replaces what the player owns: the last good copy stays — the record in memory,
// else the local copy — and the reason is logged with its JSON path.
//
// Counts are 32-bit. An addition that would go past the int range stops at its
// end and is logged; the adding setters otherwise add whatever they are given (a
// prop count may go to -1: callers check before spending).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/UserInfo.h"

class UserController {
  public:
    static UserController& Instance();

    // The keys an older installation kept per device, moved to per-player keys
    // (the key followed by the user id) when an old record is first seen.
    static constexpr std::array<const char*, 18> updatePrefabs = {"TodayMissions",
                                                                  "TodayEndless",
                                                                  "TodayDistance",
                                                                  "TodayGold",
                                                                  "TodayHighestDistance",
                                                                  "TodayHighestGold",
                                                                  "TodayMissionComplete",
                                                                  "TodayEndlessBoxCount",
                                                                  "TodayUsePropCount",
                                                                  "TodayCostGold",
                                                                  "TodayBuildingLevelUpCount",
                                                                  "TodayMissionCompleteReward",
                                                                  "MainAdsRewardCount",
                                                                  "SignInDayCount",
                                                                  "LastestSignInDate",
                                                                  "PlayerFreeBox",
                                                                  "PlayerEndlessBoxList",
                                                                  "FastEndlessBoxCount"};
    // Prefix of the day-stamp keys.
    std::string updateMark = "CheckDate_";
    // The save endpoint, set by the online code.
    std::string saveURL;

    // The record in memory; valid once HasRecord().
    UserInfo userInfo;
    bool HasRecord() const { return hasRecord_; }

    // --- the record at login ---
    // Builds (data empty: a new player) or reads the record the server sent, and
    // makes it the one in use. False when the text could not be used and the last
    // good copy stayed (or, with none, a new player's record was started).
    bool InitUserData(const std::string& data);
    // Moves an older installation's device keys to per-player keys.
    void UpdatePrefabsData();
    // Logs the text, stores it as the local copy and returns the record it holds
    // (ok false, and a default record, when it cannot be read).
    UserInfo CheckLocalData(const std::string& networkData, bool* ok = nullptr);
    // Stores the text as the local copy under "data_" + the user id.
    void SaveLocalData(const std::string& data);

    // --- saving ---
    // Saves the whole record now (result is not called: the save has no outcome
    // the caller waits for).
    void SaveUserRecord(const std::function<void()>& result = {});
    // Raises the counter, writes the JSON, stores it locally and posts it.
    void PostRequest();
    // Hands the text to the cloud-save sink, when one is set.
    void SavaNetData(const std::string& data);
    void SetNetDataSink(std::function<void(const std::string&)> sink) { netSink_ = std::move(sink); }
    // The last text saved (what the local copy holds).
    const std::string& LastSavedText() const { return lastSaved_; }

    // --- currencies, score and bonuses ---
    int TotalGold() const { return userInfo.totalGold; }
    void SetTotalGold(int value);
    int TotalDiamond() const { return userInfo.totalDiamond; }
    void SetTotalDiamond(int value);
    int TotalBrick() const { return userInfo.totalBrick; }
    void SetTotalBrick(int value);
    int HighestScore() const { return userInfo.highestScore; }
    // Keeps the larger value and saves when it rose.
    void SetHighestScore(int value);
    int ScoreCoefficient() const { return userInfo.scoreCoefficient; }
    void SetScoreCoefficient(int value);
    int GoldCoefficient() const { return userInfo.goldCoefficient; }
    void SetGoldCoefficient(int value);

    // --- month card: dates as year, month, day ---
    // Null unless the stored list has at least three entries.
    const std::vector<int>* MonthCardReceiveTime() const;
    const std::vector<int>* MonthCardBuyTime() const;
    // Ignored unless the list has at least three entries; else stored and saved.
    void SetMonthCardReceiveTime(const std::vector<int>& date);
    void SetMonthCardBuyTime(const std::vector<int>& date);

    // --- indexed lists: a read or write of entry id first grows the list with
    // zeros to id + 1 entries (a read changes the record in memory) ---
    int GetTotalSkillClip(int id);
    int GetTotalPetClip(int id);
    int GetTotalPropCount(int id);
    int GetFunBuildingCurLevel(int id);
    int GetFoodBuildingCurLevel(int id);
    std::vector<int>& GetFunBuildingAllLevel() { return userInfo.funBuildingCurLevel; }
    std::vector<int>& GetFoodBuildingAllLevel() { return userInfo.foodBuildingCurLevel; }
    // These add value (negative to spend) to entry id and save.
    void SetTotalSkillClip(int id, int value);
    void SetTotalPetClip(int id, int value);
    void SetTotalPropCount(int id, int value);
    // One level up for building id.
    void SetFunBuildingCurLevel(int id, bool needSave);
    void SetFoodBuildingCurLevel(int id);

    // --- equipment and pets ---
    std::vector<CurEquipInfo>& GetAllCurEquipInfo() { return userInfo.curEquipData; }
    std::vector<CurPetInfo>& GetAllCurPetInfo() { return userInfo.curPetData; }
    void SetCurEquipLevel(int id, int level, bool isSkill);
    void SetCurPetLevel(int id, int skillId, int level);
    void SetEquipUnlock(int id, bool needSave);
    // Wears id, taking off what was worn in its slot (equipID / 100).
    void SetEquipOn(int id, bool needSave);
    // Unlocks the pet and pays its price in that pet's fragments.
    void SetPetUnlock(int id, int price);

    // Grants count of a reward id: 0 gold, 1 diamonds, 2 bricks, 3 to 7 skill
    // fragments, 8 to 11 props, 100 to 111 pet fragments; other ids nothing.
    void GetReward(int id, int count);

    // current + amount, kept inside the int range; going past it is logged with what.
    static int SaturatingAdd(int current, int amount, std::string_view what);

    // The user id the per-player keys end with (the manager's).
    static std::string UserID();

  private:
    // Entry id of an indexed list after growing it; null (logged) for an id that
    // no list may have.
    int* Entry(std::vector<int>& list, int id, std::string_view what);
    void Save() { SaveUserRecord(); }
    void MakeNewPlayerRecord();
    static void NormalizePets(UserInfo& info);

    bool hasRecord_ = false;
    std::string lastSaved_;
    std::function<void(const std::string&)> netSink_;
};
