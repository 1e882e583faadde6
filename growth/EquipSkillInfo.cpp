/*
 * Parses the skill table's text into rows and reads a row back, as six floats or as the duration
 * of one power-up kind.
 */
#include "growth/EquipSkillInfo.h"

#include "platform/data/Json.h"

std::vector<float> EquipSkillInfo::ToRow() const {
    return {doubleGoldTime, doubleScoreTime, invincibleTime, magnetTime, flyTime, static_cast<float>(price)};
}

float EquipSkillInfo::Duration(ItemClipID id) const {
    switch (id) {
        case ItemClipID::ClipDoubleGold:
            return doubleGoldTime;
        case ItemClipID::ClipDoubleScore:
            return doubleScoreTime;
        case ItemClipID::ClipInvincible:
            return invincibleTime;
        case ItemClipID::ClipMagnet:
            return magnetTime;
        case ItemClipID::ClipFly:
            return flyTime;
        default:
            return 0.0f;
    }
}

bool EquipSkillInfo::ParseTable(std::string_view text, std::vector<EquipSkillInfo>& rows) {
    rows.clear();
    if (!engine::FromJsonTable(text, rows)) {
        // Drops whatever a failed parse may have left behind, so a false result comes with an
        // empty vector.
        rows.clear();
        return false;
    }
    return true;
}
