#pragma once
// AdsReward: one prize of the main-menu advert, a row of "Data/AdsRewardInfo":
// the reward id it pays, the count drawn uniformly between the minimum and the
// maximum (both included), and its weight in the draw. Owned by AdsController.
#include "platform/core/Reflect.h"

struct AdsReward {
    int id = 0;
    int rewardID = 0;
    int rewardMinCount = 0;
    int rewardMaxCount = 0;
    float weight = 0.0f;
    RUNNER_FIELDS(id, rewardID, rewardMinCount, rewardMaxCount, weight);
};
