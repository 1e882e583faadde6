#pragma once
// ParkBuildingInfo: one row of a park's building cost table ("Data/FunParkInfo_"
// or "Data/FoodParkInfo_" followed by the park's name). Row i prices the step of
// a building from level i to level i + 1; rows are found by position, `level`
// only says which one a row was written for.
#include <string_view>
#include <vector>

#include "platform/core/Reflect.h"

struct ParkBuildingInfo {
    int level = 0;
    int goldCost = 0;
    // 0: the step needs no bricks (the brick price is then hidden).
    int brickCost = 0;
    // Percentage points the step adds to the building's coefficient.
    int gain = 0;

    // Parses the table text ({"Items": [...]}); false and no rows on a bad text.
    static bool ParseTable(std::string_view text, std::vector<ParkBuildingInfo>& rows);
};
RUNNER_REFLECT(ParkBuildingInfo, level, goldCost, brickCost, gain);
