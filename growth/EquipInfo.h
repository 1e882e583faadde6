#pragma once
// EquipInfo: one equipment item, a row of "Data/EquipInfo" plus its live state
// (owned, worn, levels). equipID / 100 is the item's part type (1 to 6); the
// combined level curSkillLevel + curSuitLevel indexes the skill table. Owned by
// EquipController's item list; the frames hold and read these objects directly.
#include <string>

#include "platform/core/Reflect.h"

struct EquipInfo {
    int equipID = 0;
    std::string name;  // text key
    std::string icon;  // image key
    int skillID = -1;  // ItemClipID 0 to 4; negative: a part without a skill
    int curSkillLevel = 0;
    int maxSkillLevel = 0;
    int suitID = -1;  // negative: no suit
    int curSuitLevel = 0;
    int maxSuitLevel = 0;
    int price = 0;
    int priceType = 0;  // 0 gold, 1 diamonds
    std::string suitName;
    bool unlock = false;
    bool isEquip = false;

    int PartType() const { return equipID / 100; }
    int CombinedLevel() const { return curSkillLevel + curSuitLevel; }
    bool HasSkill() const { return skillID >= 0; }
};
RUNNER_REFLECT(EquipInfo, equipID, name, icon, skillID, curSkillLevel, maxSkillLevel, suitID, curSuitLevel,
               maxSuitLevel, price, priceType, suitName, unlock, isEquip);
