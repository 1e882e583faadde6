#pragma once
// Welfare: one entry of the sign-in table "Data/WelfareInfo": its position in the
// table, the reward id it pays and the count. Owned by WelfareController.
#include "platform/core/Reflect.h"

struct Welfare {
    int id = 0;
    int rewardID = 0;
    int rewardCount = 0;
    RUNNER_FIELDS(id, rewardID, rewardCount);
};
