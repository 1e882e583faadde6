#pragma once
// The pet tables' records: PetSkillInfo (one skill of a pet), PetInfo (one pet,
// a row of "Data/PetInfo" with its live owned flag and skill levels) and
// PetLotteryReward (one prize of "Data/PetLotteryRewardInfo"). Held by
// PetController; the frames read them in place.
#include <string>
#include <vector>

#include "core/Enums.h"

struct PetSkillInfo {
    ItemClipID id = ItemClipID::ClipDoubleGold;  // the power-up kind 0 to 4
    int curLevel = 0;
    int maxLevel = 0;
};

struct PetInfo {
    int id = 0;     // position in the table, also the clip counter and model index
    int petID = 0;  // the Goods entry of this pet's clips
    int price = 0;  // clips that unlock it
    std::string name;
    std::string summary;
    bool unlock = false;
    std::vector<PetSkillInfo> skillInfoList;

    // The skill of this kind, or null.
    PetSkillInfo* Skill(ItemClipID kind) {
        for (PetSkillInfo& s : skillInfoList)
            if (s.id == kind) return &s;
        return nullptr;
    }
};

struct PetLotteryReward {
    int id = 0;
    int rewardID = 0;  // a reward id (Reward)
    int rewardFreeCount = 0;
    int rewardPayCount = 0;
    float freeWeight = 0.0f;
    float payWeight = 0.0f;
};
