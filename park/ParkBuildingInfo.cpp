/*
 * Fills the caller's vector from table text, emptying it before and after a failed parse.
 */
#include "park/ParkBuildingInfo.h"

#include "platform/data/Json.h"

bool ParkBuildingInfo::ParseTable(std::string_view text, std::vector<ParkBuildingInfo>& rows) {
    rows.clear();
    if (!engine::FromJsonTable(text, rows)) {
        rows.clear();
        return false;
    }
    return true;
}
