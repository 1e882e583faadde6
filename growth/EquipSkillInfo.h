#pragma once
// EquipSkillInfo: one row of the skill table "Data/EquipSkillInfo" — how long
// each power-up kind lasts at one combined equipment level, and how many skill
// clips raise an item from that level to the next. The row's place in the table
// is its level (the `level` key is not read).
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "platform/core/Reflect.h"

struct EquipSkillInfo {
    int level = 0;
    float doubleGoldTime = 0.0f;
    float doubleScoreTime = 0.0f;
    float invincibleTime = 0.0f;
    float magnetTime = 0.0f;
    float flyTime = 0.0f;
    int price = 0;

    // The row as six floats: the five durations indexed by ItemClipID 0 to 4,
    // then the price.
    std::vector<float> ToRow() const;
    // The duration of one kind (ItemClipID 0 to 4); 0 for any other.
    float Duration(ItemClipID id) const;

    // Parses the table text ({"Items": [...]}); false and no rows on a bad text.
    static bool ParseTable(std::string_view text, std::vector<EquipSkillInfo>& rows);
};
RUNNER_REFLECT(EquipSkillInfo, level, doubleGoldTime, doubleScoreTime, invincibleTime, magnetTime, flyTime,
               price);
