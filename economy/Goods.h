#pragma once
// Goods: what one reward id looks like to the player, a row of "Data/GoodsInfo":
// the reward id, its name (a text key) and its icon (an image key). Owned by
// GoodsController.
#include <string>

#include "platform/core/Reflect.h"

struct Goods {
    int id = 0;
    std::string name;
    std::string icon;
    RUNNER_FIELDS(id, name, icon);
};
