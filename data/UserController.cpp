#include "data/UserController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/data/PlayerPrefs.h"

using namespace engine;

namespace {

// No list of the record is indexed this far (ids are reward, prop, pet and
// building numbers); a larger id is a broken table, not a reason to allocate.
constexpr int kMaxListIndex = 4095;

constexpr const char* kLocalCopyPrefix = "data_";
// Where a record text that could not be read is kept, so that nothing the player
// owned is lost even when no good copy was there to use instead.
constexpr const char* kRefusedCopyPrefix = "dataRefused_";

CurEquipInfo* FindEquip(std::vector<CurEquipInfo>& list, int id) {
    for (CurEquipInfo& e : list)
        if (e.equipID == id) return &e;
    return nullptr;
}

CurPetInfo* FindPet(std::vector<CurPetInfo>& list, int id) {
    for (CurPetInfo& p : list)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace

UserController& UserController::Instance() {
    return Engine::Current().Singleton<UserController>();
}

std::string UserController::UserID() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->UserID : std::string();
}

int UserController::SaturatingAdd(int current, int amount, std::string_view what) {
    const int64_t sum = static_cast<int64_t>(current) + amount;
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    if (sum > kMax || sum < kMin) {
        const int kept = sum > kMax ? static_cast<int>(kMax) : static_cast<int>(kMin);
        Log::Warning("{}: {} + {} is past the int range; kept at {}", what, current, amount, kept);
        return kept;
    }
    return static_cast<int>(sum);
}

// --- the record at login ---------------------------------------------------

void UserController::NormalizePets(UserInfo& info) {
    // Every pet has a level for each of its five skills; a shorter stored list is
    // filled with zeros so that the skill ids 0 to 4 always index it.
    for (CurPetInfo& pet : info.curPetData)
        if (pet.curSkillLevelList.size() < CurPetInfo::kSkillCount)
            pet.curSkillLevelList.resize(CurPetInfo::kSkillCount, 0);
}

void UserController::MakeNewPlayerRecord() {
    userInfo = UserInfo{};
    userInfo.checkID = 1;
    hasRecord_ = true;
    // The six starter pieces, one per slot, owned and worn; then five levels on
    // fun building 4 (which leaves the levels 0, 0, 0, 0, 5).
    for (int id = 100; id <= 600; id += 100)
        SetEquipUnlock(id, false);
    for (int id = 100; id <= 600; id += 100)
        SetEquipOn(id, false);
    for (int i = 0; i < 5; ++i)
        SetFunBuildingCurLevel(4, false);
}

bool UserController::InitUserData(const std::string& serverData) {
    std::string data = serverData;
    if (data.empty()) {
        // The server has no record for this user: a new player.
        MakeNewPlayerRecord();
        Log::Info("第一次登录 本地实例化");
        SaveUserRecord();
        // Memory and the local copy carry the counter that was just saved: going
        // back to the text from before the save would make the next change post
        // the same counter again, with other content, and the server cannot tell
        // which of the two is newer.
        data = lastSaved_;
    } else {
        UserInfo parsed;
        if (JsonResult read = FromJson(data, parsed); !read) {
            Log::Error("The player record from the server cannot be read: {}", read.Error());
            const std::string uid = UserID();
            PlayerPrefs::SetString(kRefusedCopyPrefix + uid, data);
            if (hasRecord_) {
                Log::Warning("The record in memory stays in use");
                return true;
            }
            UserInfo local;
            const std::string localText = PlayerPrefs::GetString(kLocalCopyPrefix + uid);
            if (!localText.empty() && FromJson(localText, local)) {
                Log::Warning("The local copy of the record is used instead");
                NormalizePets(local);
                userInfo = std::move(local);
                hasRecord_ = true;
                return true;
            }
            // Nothing good to use: no record is started, so no save can overwrite
            // what the server holds; the login may ask again.
            Log::Error("No good copy of the player record; the record stays unloaded");
            return false;
        }
        if (parsed.checkID == 0) {
            // A record of an older version, which had no save counter.
            Log::Info("老版本 旧用户登录  网络数据和 本地数据同时同步 ");
            parsed.checkID = 1;
            NormalizePets(parsed);
            userInfo = std::move(parsed);
            hasRecord_ = true;
            data = ToJson(userInfo);
            SaveLocalData(data);
            SaveUserRecord();
            data = lastSaved_;  // the saved counter stays in use, as for a new player
            UpdatePrefabsData();
        }
    }
    // The server's text (or the new player's) always wins; the local copy mirrors it.
    bool ok = false;
    UserInfo fresh = CheckLocalData(data, &ok);
    if (!ok) return hasRecord_;  // cannot happen for a text read above; kept safe all the same
    userInfo = std::move(fresh);
    hasRecord_ = true;
    return true;
}

UserInfo UserController::CheckLocalData(const std::string& networkData, bool* ok) {
    Log::Info("networkData====>{}", networkData);
    UserInfo info;
    const JsonResult read = FromJson(networkData, info);
    if (ok) *ok = read.Ok();
    if (!read) {
        Log::Error("The player record cannot be read: {}", read.Error());
        return UserInfo{};
    }
    NormalizePets(info);
    SaveLocalData(networkData);
    return info;
}

void UserController::SaveLocalData(const std::string& data) {
    Log::Info("............................SaveLocalData");
    if (!PlayerPrefs::SetString(kLocalCopyPrefix + UserID(), data))
        Log::Error("The player record could not be written to the settings store");
    lastSaved_ = data;
}

void UserController::UpdatePrefabsData() {
    const std::string uid = UserID();
    for (const char* key : updatePrefabs) {
        const std::string perPlayer = std::string(key) + uid;
        if (PlayerPrefs::HasKey(key)) {
            // The store keeps one type per key, so one of the three copies applies.
            if (const float f = PlayerPrefs::GetFloat(key); f != 0.0f) {
                PlayerPrefs::SetFloat(perPlayer, f);
                Log::Info("UpdatePrefabsData {} = {}", perPlayer, f);
            }
            if (const std::string s = PlayerPrefs::GetString(key); !s.empty()) {
                PlayerPrefs::SetString(perPlayer, s);
                Log::Info("UpdatePrefabsData {} = {}", perPlayer, s);
            }
            if (const int i = PlayerPrefs::GetInt(key); i != 0) {
                PlayerPrefs::SetInt(perPlayer, i);
                Log::Info("UpdatePrefabsData {} = {}", perPlayer, i);
            }
            PlayerPrefs::DeleteKey(key);
        }
        // The old day stamp is copied and left in place.
        const std::string stamp = updateMark + key;
        if (PlayerPrefs::HasKey(stamp)) {
            if (const std::string s = PlayerPrefs::GetString(stamp); !s.empty()) {
                PlayerPrefs::SetString(stamp + uid, s);
                Log::Info("UpdatePrefabsData {} = {}", stamp + uid, s);
            }
        }
    }
}

// --- saving ----------------------------------------------------------------

void UserController::SaveUserRecord(const std::function<void()>& /*result*/) {
    PostRequest();
}

void UserController::PostRequest() {
    if (!hasRecord_) {
        // Before the login has loaded the record there is nothing to save, and a
        // default record must never reach the store or the server.
        Log::Warning("The player record is not loaded; nothing saved");
        return;
    }
    // 0 marks an old record, so the counter skips it when it wraps.
    if (++userInfo.checkID == 0) userInfo.checkID = 1;
    const std::string text = ToJson(userInfo);
    SaveLocalData(text);
    SavaNetData(text);
}

void UserController::SavaNetData(const std::string& data) {
    if (netSink_) netSink_(data);
}

// --- currencies, score and bonuses ----------------------------------------

void UserController::SetTotalGold(int value) {
    userInfo.totalGold = value;
    Save();
}
void UserController::SetTotalDiamond(int value) {
    userInfo.totalDiamond = value;
    Save();
}
void UserController::SetTotalBrick(int value) {
    userInfo.totalBrick = value;
    Save();
}

void UserController::SetHighestScore(int value) {
    if (value <= userInfo.highestScore) return;
    userInfo.highestScore = value;
    // Saved at once: a run that changes nothing else must not lose its best score.
    Save();
}

void UserController::SetScoreCoefficient(int value) {
    userInfo.scoreCoefficient = value;
    Save();
}
void UserController::SetGoldCoefficient(int value) {
    userInfo.goldCoefficient = value;
    Save();
}

// --- month card ------------------------------------------------------------

const std::vector<int>* UserController::MonthCardReceiveTime() const {
    return userInfo.monthCardReceiveTime.size() >= 3 ? &userInfo.monthCardReceiveTime : nullptr;
}
const std::vector<int>* UserController::MonthCardBuyTime() const {
    return userInfo.monthCardBuyTime.size() >= 3 ? &userInfo.monthCardBuyTime : nullptr;
}
void UserController::SetMonthCardReceiveTime(const std::vector<int>& date) {
    if (date.size() < 3) return;
    userInfo.monthCardReceiveTime = date;
    Save();
}
void UserController::SetMonthCardBuyTime(const std::vector<int>& date) {
    if (date.size() < 3) return;
    userInfo.monthCardBuyTime = date;
    Save();
}

// --- indexed lists -----------------------------------------------------------

int* UserController::Entry(std::vector<int>& list, int id, std::string_view what) {
    if (id < 0 || id > kMaxListIndex) {
        Log::Warning("{}: no entry {}", what, id);
        return nullptr;
    }
    if (list.size() < static_cast<size_t>(id) + 1) list.resize(static_cast<size_t>(id) + 1, 0);
    return &list[static_cast<size_t>(id)];
}

int UserController::GetTotalSkillClip(int id) {
    int* e = Entry(userInfo.totalSkillClip, id, "skill fragments");
    return e ? *e : 0;
}
int UserController::GetTotalPetClip(int id) {
    int* e = Entry(userInfo.totalPetClip, id, "pet fragments");
    return e ? *e : 0;
}
int UserController::GetTotalPropCount(int id) {
    int* e = Entry(userInfo.totalPropsCount, id, "props");
    return e ? *e : 0;
}
int UserController::GetFunBuildingCurLevel(int id) {
    int* e = Entry(userInfo.funBuildingCurLevel, id, "fun buildings");
    return e ? *e : 0;
}
int UserController::GetFoodBuildingCurLevel(int id) {
    int* e = Entry(userInfo.foodBuildingCurLevel, id, "food buildings");
    return e ? *e : 0;
}

void UserController::SetTotalSkillClip(int id, int value) {
    int* e = Entry(userInfo.totalSkillClip, id, "skill fragments");
    if (!e) return;
    *e = SaturatingAdd(*e, value, "skill fragments");
    Save();
}
void UserController::SetTotalPetClip(int id, int value) {
    int* e = Entry(userInfo.totalPetClip, id, "pet fragments");
    if (!e) return;
    *e = SaturatingAdd(*e, value, "pet fragments");
    Save();
}
void UserController::SetTotalPropCount(int id, int value) {
    int* e = Entry(userInfo.totalPropsCount, id, "props");
    if (!e) return;
    *e = SaturatingAdd(*e, value, "props");
    Save();
}

void UserController::SetFunBuildingCurLevel(int id, bool needSave) {
    int* e = Entry(userInfo.funBuildingCurLevel, id, "fun buildings");
    if (!e) return;
    *e = SaturatingAdd(*e, 1, "fun building level");
    if (needSave) Save();
}
void UserController::SetFoodBuildingCurLevel(int id) {
    int* e = Entry(userInfo.foodBuildingCurLevel, id, "food buildings");
    if (!e) return;
    *e = SaturatingAdd(*e, 1, "food building level");
    Save();
}

// --- equipment and pets ------------------------------------------------------

void UserController::SetCurEquipLevel(int id, int level, bool isSkill) {
    CurEquipInfo* equip = FindEquip(userInfo.curEquipData, id);
    if (!equip) {
        Log::Debug("Can Not Find EquipInfo!");
        return;
    }
    (isSkill ? equip->curSkillLevel : equip->curSuitLevel) = level;
    Save();
}

void UserController::SetCurPetLevel(int id, int skillId, int level) {
    CurPetInfo* pet = FindPet(userInfo.curPetData, id);
    if (!pet) {
        Log::Warning("..........................pet info not exist!");
        return;
    }
    if (skillId < 0 || skillId >= CurPetInfo::kSkillCount) {
        Log::Warning("pet {}: no skill {}", id, skillId);
        return;
    }
    pet->curSkillLevelList[static_cast<size_t>(skillId)] = level;
    Save();
}

void UserController::SetEquipUnlock(int id, bool needSave) {
    // Owning a piece twice would make two entries of one id; a second unlock only
    // confirms the first.
    if (CurEquipInfo* owned = FindEquip(userInfo.curEquipData, id)) {
        owned->unlock = true;
    } else {
        userInfo.curEquipData.push_back({id, 0, 0, true, false});
        std::stable_sort(userInfo.curEquipData.begin(), userInfo.curEquipData.end(),
                         [](const CurEquipInfo& a, const CurEquipInfo& b) { return a.equipID < b.equipID; });
    }
    if (needSave) Save();
}

void UserController::SetEquipOn(int id, bool needSave) {
    CurEquipInfo* target = FindEquip(userInfo.curEquipData, id);
    if (!target) {
        // Taking off the slot's piece without a piece to wear would leave the slot
        // empty: nothing changes.
        Log::Warning("Can Not Find EquipInfo! {} is not owned; nothing worn", id);
        return;
    }
    for (CurEquipInfo& e : userInfo.curEquipData)
        if (e.isEquip && e.equipID / 100 == id / 100) e.isEquip = false;
    target->isEquip = true;
    if (needSave) Save();
}

void UserController::SetPetUnlock(int id, int price) {
    if (CurPetInfo* owned = FindPet(userInfo.curPetData, id)) {
        owned->unlock = true;
    } else {
        userInfo.curPetData.push_back({id, true, std::vector<int>(CurPetInfo::kSkillCount, 0)});
        std::stable_sort(userInfo.curPetData.begin(), userInfo.curPetData.end(),
                         [](const CurPetInfo& a, const CurPetInfo& b) { return a.id < b.id; });
    }
    SetTotalPetClip(id, -price);
    Save();
}

void UserController::GetReward(int id, int count) {
    GameManager* gm = GameManager::Instance();
    switch (id) {
        case 0:
            if (gm)
                gm->SetTotalGold(SaturatingAdd(gm->TotalGold(), count, "gold"));
            else
                SetTotalGold(SaturatingAdd(TotalGold(), count, "gold"));
            return;
        case 1:
            if (gm)
                gm->SetTotalDiamond(SaturatingAdd(gm->TotalDiamond(), count, "diamonds"));
            else
                SetTotalDiamond(SaturatingAdd(TotalDiamond(), count, "diamonds"));
            return;
        case 2:
            if (gm)
                gm->SetTotalBrick(SaturatingAdd(gm->TotalBrick(), count, "bricks"));
            else
                SetTotalBrick(SaturatingAdd(TotalBrick(), count, "bricks"));
            return;
        default:
            break;
    }
    if (id >= 3 && id <= 7) {
        SetTotalSkillClip(id - 3, count);
    } else if (id >= 8 && id <= 11) {
        SetTotalPropCount(id - 8, count);
    } else if (id >= 100 && id <= 111) {
        Log::Info("...............pet clip:{}:{}", id, count);
        SetTotalPetClip(id - 100, count);
    }
}
