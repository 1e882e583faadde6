/*
 * Holds the cost tables of the park on display and answers questions about parks. Switching parks
 * destroys the old model, looks up the new one, fills both tables and then makes the scene copy;
 * row lookups read whatever tables were last loaded. Progress and unlocking are static and work
 * purely from the level lists passed in.
 */
#include "park/ParkController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"

using namespace engine;

namespace {
// The search resumes behind the inserted text, so a value that contains its own mark cannot loop
// forever. The 3 is the length of a mark such as "{0}".
std::string Format(std::string pattern, const std::string& a, const std::string& b, const std::string& c) {
    auto put = [&pattern](const char* mark, const std::string& value) {
        for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + value.size()))
            pattern.replace(at, 3, value);
    };
    put("{0}", a);
    put("{1}", b);
    put("{2}", c);
    return pattern;
}

int LevelAt(const std::vector<int>& levels, int index) {
    return index >= 0 && index < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(index)] : 0;
}
}  // namespace

ParkController& ParkController::Instance() {
    return Engine::Current().Singleton<ParkController>();
}

// Park02 owns fun levels 5 to 9 and food levels 3 to 5. A park without a case gets all zeros, so
// its level sum is 0.
ParkController::BuildingRange ParkController::Buildings(Park park) {
    switch (park) {
        case Park::Park01:
            return {0, 5, 0, 3};
        case Park::Park02:
            return {5, 5, 3, 3};
        default:
            return {};
    }
}

std::string ParkController::ParkName(Park park) {
    switch (park) {
        case Park::Park01:
            return "Park01";
        case Park::Park02:
            return "Park02";
        case Park::Park03:
            return "Park03";
    }
    return std::to_string(static_cast<int>(park));
}

Node* ParkController::SwithPlaygroundModel(Park id) {
    // The old model goes before the lookup, so a missing model leaves CurModel empty while the
    // tables keep their former rows.
    if (Node* old = CurModel.Get()) Engine::Current().Destroy(old);
    CurModel.Reset();
    auto model = GetModelResource(id);
    if (!model) {
        Log::Info("Can not load reousce:{}", ParkName(id));
        return nullptr;
    }
    // Both tables are filled before the copy is made, so the new buildings can find this park's
    // rows.
    InitFunParkData(id);
    InitFoodParkData(id);
    Node* node = Instantiate(model);
    CurModel = node;
    return node;
}

std::shared_ptr<const Template> ParkController::GetModelResource(Park id) {
    if (auto it = frameResourceDict.find(id); it != frameResourceDict.end()) return it->second;
    const std::string name = ParkName(id);
    // Both marks take the park's name: Park01 gives "Park/Park01/Park01".
    auto model = Resources::Instance().LoadTemplate(Format(playgroundDir, name, name, ""));
    frameResourceDict[id] = model;
    return model;
}

void ParkController::LoadTable(const std::string& path, std::vector<ParkBuildingInfo>& rows) {
    auto text = Resources::Instance().LoadTextAsset(path);
    // ParseTable clears its output on failure; reading into a local vector is what preserves the
    // previous rows.
    std::vector<ParkBuildingInfo> read;
    if (!text || !ParkBuildingInfo::ParseTable(text->text, read)) {
        Log::Info("Load File Error!{}", path);
        return;
    }
    rows = std::move(read);
}

void ParkController::InitFunParkData(Park id) {
    LoadTable("Data/FunParkInfo_" + ParkName(id), funBuildingInfoList);
}
void ParkController::InitFoodParkData(Park id) {
    LoadTable("Data/FoodParkInfo_" + ParkName(id), foodBuildingInfoList);
}

// The pointer leads into the table itself and dangles once another table is loaded, so copy the
// row to keep it.
const ParkBuildingInfo* ParkController::GetFunBuildingInfo(int level) const {
    if (level < 0 || level >= static_cast<int>(funBuildingInfoList.size())) return nullptr;
    return &funBuildingInfoList[static_cast<size_t>(level)];
}
const ParkBuildingInfo* ParkController::GetFoodBuildingInfo(int level) const {
    if (level < 0 || level >= static_cast<int>(foodBuildingInfoList.size())) return nullptr;
    return &foodBuildingInfoList[static_cast<size_t>(level)];
}

// Park02, index 7, level 3 gives "Park/Park02/FunBuilding07/Level03".
std::shared_ptr<const Template> ParkController::GetFunBuildingModel(Park id, int buildingIndex, int level) {
    const std::string path = Format(funBuildingDir, ParkName(id), std::to_string(buildingIndex), std::to_string(level));
    Log::Info("load building:{}", path);
    return Resources::Instance().LoadTemplate(path);
}
std::shared_ptr<const Template> ParkController::GetFoodBuildingModel(Park id, int buildingIndex, int level) {
    const std::string path =
        Format(foodBuildingDir, ParkName(id), std::to_string(buildingIndex), std::to_string(level));
    Log::Info("load building:{}", path);
    return Resources::Instance().LoadTemplate(path);
}

int ParkController::getCurBuildingCount(int park) {
    return park >= 0 && park <= 2 ? 40 : 1000;
}

float ParkController::GetParkProgress(int park, const std::vector<int>& fun, const std::vector<int>& food) {
    // The id is checked before the cast; one outside 0 to 2 gets an empty range and so 0 / 1000 =
    // 0.
    const BuildingRange r = park >= 0 && park <= 2 ? Buildings(static_cast<Park>(park)) : BuildingRange{};
    int sum = 0;
    for (int i = r.firstFun; i < r.firstFun + r.funCount; ++i)
        sum += LevelAt(fun, i);
    for (int i = r.firstFood; i < r.firstFood + r.foodCount; ++i)
        sum += LevelAt(food, i);
    return static_cast<float>(sum) / static_cast<float>(getCurBuildingCount(park));
}

bool ParkController::IsUnlockPark(int park, const std::vector<int>& fun, const std::vector<int>& food) {
    if (park == 0) return true;
    // A single missing level gives 39 / 40 = 0.975, far outside the tolerance, so the park stays
    // locked.
    return std::fabs(GetParkProgress(park - 1, fun, food) - 1.0f) < 1e-6f;
}

bool ParkController::PlaygroundRedPoint(const std::vector<int>& fun, const std::vector<int>& food, int gold,
                                        int bricks) const {
    auto affordable = [gold, bricks](const std::vector<int>& levels, auto row) {
        for (int level : levels) {
            // Row 4 prices the last step, from 4 to 5, so a building at level 5 has nothing left
            // to buy.
            if (level > kMaxLevel - 1) continue;
            const ParkBuildingInfo* info = row(level);
            if (info && gold >= info->goldCost && bricks >= info->brickCost) return true;
        }
        return false;
    };
    return affordable(fun, [this](int l) { return GetFunBuildingInfo(l); }) ||
           affordable(food, [this](int l) { return GetFoodBuildingInfo(l); });
}
