#pragma once
// UserInfo: the player's persistent record — currencies, best score, permanent
// bonuses, month-card dates, fragments and props, building levels, equipment and
// pets — with the two kinds of entries it lists. Plain data; UserController owns
// the one in use and every rule that changes it.
//
// The field order is the key order of the record's JSON form, which the local
// copy and the game server store: never reorder or rename a field. A field that a
// stored text lacks keeps the value below (0, false, an empty list); a list never
// filled is written as an empty array.
#include <cstdint>
#include <vector>

#include "platform/core/Reflect.h"

// One owned piece of equipment. The hundreds of equipID give its slot: 100 to 199
// share slot 1.
struct CurEquipInfo {
    int equipID = 0;
    int curSkillLevel = 0;
    int curSuitLevel = 0;
    bool unlock = false;
    bool isEquip = false;  // worn

    friend bool operator==(const CurEquipInfo&, const CurEquipInfo&) = default;
};
RUNNER_REFLECT(CurEquipInfo, equipID, curSkillLevel, curSuitLevel, unlock, isEquip);

// One owned pet, with the level of each of its five skills by skill id.
struct CurPetInfo {
    static constexpr int kSkillCount = 5;

    int id = 0;
    bool unlock = false;
    std::vector<int> curSkillLevelList = std::vector<int>(kSkillCount, 0);

    friend bool operator==(const CurPetInfo&, const CurPetInfo&) = default;
};
RUNNER_REFLECT(CurPetInfo, id, unlock, curSkillLevelList);

struct UserInfo {
    // Save counter, raised by every save; 0 marks a record of an older version
    // that had none.
    uint32_t checkID = 0;
    int totalGold = 0;
    int totalDiamond = 0;
    int totalBrick = 0;
    int highestScore = 0;
    int scoreCoefficient = 0;                // permanent score bonus in percent (fun buildings)
    int goldCoefficient = 0;                 // permanent gold bonus in percent (food buildings)
    std::vector<int> monthCardBuyTime;       // year, month, day the month card started
    std::vector<int> monthCardReceiveTime;   // year, month, day its reward was last claimed
    std::vector<int> totalSkillClip;         // by skill id (the power-up kinds 0 to 4)
    std::vector<int> totalPetClip;           // by pet id
    std::vector<int> totalPropsCount;        // by prop id
    std::vector<int> funBuildingCurLevel;    // by building index
    std::vector<int> foodBuildingCurLevel;   // by building index
    std::vector<CurEquipInfo> curEquipData;  // sorted by equipID
    std::vector<CurPetInfo> curPetData;      // sorted by id

    friend bool operator==(const UserInfo&, const UserInfo&) = default;
};
RUNNER_REFLECT(UserInfo, checkID, totalGold, totalDiamond, totalBrick, highestScore, scoreCoefficient,
               goldCoefficient, monthCardBuyTime, monthCardReceiveTime, totalSkillClip, totalPetClip,
               totalPropsCount, funBuildingCurLevel, foodBuildingCurLevel, curEquipData, curPetData);
