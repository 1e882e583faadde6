#pragma once
// Reward: one prize — a reward id (0 gold, 1 diamonds, 2 bricks, 3 to 7 skill
// fragments, 8 to 11 props, 100 to 111 pet fragments) and a count. A plain record
// shared by every prize table, credited by UserController::GetReward.
#include "platform/core/Reflect.h"

struct Reward {
    int id = 0;
    int count = 0;
    RUNNER_FIELDS(id, count);
};
