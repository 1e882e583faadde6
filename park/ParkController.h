#pragma once
// ParkController: the park's data — the current park's two cost tables, the
// park models (each loaded once and kept, a failed load too) and the building
// models by park, index and level — and the park rules the manager forwards to:
// progress, unlocking and the level-up hint. A plain object, one per engine
// context, reached through Instance(); it lives as long as the process.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "park/ParkBuildingInfo.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace engine {
class Template;
}

class ParkController {
  public:
    static ParkController& Instance();

    // Paths with their placeholders: {0} the park's name, {1} the building index
    // (one digit after the 0), {2} the level.
    static constexpr const char* playgroundDir = "Park/{0}/{1}";
    static constexpr const char* funBuildingDir = "Park/{0}/FunBuilding0{1}/Level0{2}";
    static constexpr const char* foodBuildingDir = "Park/{0}/FoodBuilding0{1}/Level0{2}";

    // The building indices of each park in the record's level lists.
    struct BuildingRange {
        int firstFun = 0, funCount = 0, firstFood = 0, foodCount = 0;
    };
    static BuildingRange Buildings(Park park);
    // "Park01", "Park02", "Park03".
    static std::string ParkName(Park park);
    // A building's highest level.
    static constexpr int kMaxLevel = 5;

    std::vector<ParkBuildingInfo> funBuildingInfoList;
    std::vector<ParkBuildingInfo> foodBuildingInfoList;
    std::map<Park, std::shared_ptr<const engine::Template>> frameResourceDict;
    engine::Ref<engine::Node> CurModel;

    // Replaces the park in the scene with a new copy of park `id`'s model and
    // loads its cost tables; null (and no park shown) when the model is missing.
    engine::Node* SwithPlaygroundModel(Park id);
    std::shared_ptr<const engine::Template> GetModelResource(Park id);
    // A missing table logs "Load File Error!" and keeps the previous one.
    void InitFunParkData(Park id);
    void InitFoodParkData(Park id);
    // Row `level` of the current table; null for a level outside it.
    const ParkBuildingInfo* GetFunBuildingInfo(int level) const;
    const ParkBuildingInfo* GetFoodBuildingInfo(int level) const;
    std::shared_ptr<const engine::Template> GetFunBuildingModel(Park id, int buildingIndex, int level);
    std::shared_ptr<const engine::Template> GetFoodBuildingModel(Park id, int buildingIndex, int level);

    // --- rules on the record's level lists (a missing entry counts as 0) ---
    // The summed levels of the park's buildings over getCurBuildingCount(park).
    static float GetParkProgress(int park, const std::vector<int>& fun, const std::vector<int>& food);
    // 40 for each of the three parks (8 buildings at level 5), 1000 for any other id.
    static int getCurBuildingCount(int park);
    // Park01 always; another park once the one before it is complete.
    static bool IsUnlockPark(int park, const std::vector<int>& fun, const std::vector<int>& food);
    // Some building below level 5 (in any park) whose current park's row is
    // affordable with this gold and these bricks.
    bool PlaygroundRedPoint(const std::vector<int>& fun, const std::vector<int>& food, int gold,
                            int bricks) const;

  private:
    void LoadTable(const std::string& path, std::vector<ParkBuildingInfo>& rows);
};
