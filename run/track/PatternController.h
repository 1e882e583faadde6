#pragma once
// PatternController: the endless level generator of the run scene ("SceneParkour")
// and the run's track (ITrack). The track is a queue of four floors per theme, each
// 32 units long, lined with buildings and filled with items. When the runner
// crosses the spawn check two floors ahead, the floor behind it is emptied, moved to
// the far end of the queue and refilled with a freshly drawn building set and item
// pattern.
//
// Floors, start platforms, buildings and items are instantiated once, while the
// scene loads, into pools sized for four floors, and afterwards only moved, shown
// and hidden: nothing is created or destroyed during a run. The generator owns
// every pooled node for the life of the scene (they are roots of the run scene,
// parked at `posStart` while unused).
//
// Floor space: a floor's local z runs from 0 to 32, so a floor placed at z 32 covers
// 32..64. The starter placement puts the four floors at 32, 64, 96 and 128 (the
// start platform covers the ground before 32). The spawn check's head starts at 64
// and moves 32 on at every recycling; its line sits at the head plus the check's
// local offset inside "Pattern/SpawnObj/SpawnObj" (8), so the floor 32..64 is
// recycled when the runner reaches 72 — once the camera, 5.5 behind the runner,
// has passed the floor's end too.
//
// Themes are the PatternID values; every per-theme list below is indexed by one.
// Building and item types are 1-based positions in their theme's folder listing
// ("Pattern/Candy/Building/01_CupcakeHouse" is building type 1 of Candy).
#include <array>
#include <memory>
#include <queue>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Enums.h"
#include "core/ITrack.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/data/Template.h"
#include "run/items/Item.h"
#include "run/track/Building.h"
#include "run/track/ColliderSpawnCheck.h"

class PatternController : public engine::Component, public ITrack {
    RUNNER_FIELDS(defaultPosBuilding_Left, defaultPosBuilding_Right, defaultPosItem_Left,
                  defaultPosItem_Middle, defaultPosItem_Right, patternBuilding, patternItem);

  public:
    // --- the pattern tables (authored in "Pattern/PatternController") ---

    // One building set: the building type of each slot of a side, slot k standing
    // at defaultPosBuilding_Left[k] / _Right[k]; 0 leaves the slot empty.
    struct SetBuilding {
        std::vector<int> stateBuilding_Left = std::vector<int>(8, 0);
        std::vector<int> stateBuilding_Right = std::vector<int>(8, 0);
    };
    // All building sets of a theme.
    struct PatternBuilding {
        std::vector<SetBuilding> buildings;
    };
    // One item slot of a pattern: content[0] the item type (0: none), content[1]
    // the placed item's moveSpeed, content[2] non-zero for a high coin above it.
    struct ItemContent {
        std::array<int, 3> content{0, 0, 0};
    };
    // One item pattern: entry k of a lane describes item slot k of that lane.
    struct SetItem {
        std::vector<ItemContent> itemType_Left;
        std::vector<ItemContent> itemType_Middle;
        std::vector<ItemContent> itemType_Right;
    };
    // All item patterns of a theme; a pattern's position is its pattern index.
    struct PatternItem {
        std::vector<SetItem> items;
    };

    // --- the run-time records of the floors ---

    // Which building slots of a floor are filled.
    struct FloorBuildingSlot {
        std::vector<bool> floor_Slot_Left;
        std::vector<bool> floor_Slot_Right;
    };
    // Which item slots of a floor are filled.
    struct FloorItemSlot {
        std::vector<bool> floor_Slot_Left;
        std::vector<bool> floor_Slot_Middle;
        std::vector<bool> floor_Slot_Right;
    };
    // One floor segment and what stands on it. The slot records belong to the
    // theme's floor_Building_Slot / floor_Item_Slot lists.
    struct QueueFloor {
        FloorBuildingSlot* floorBuildingSlotClass = nullptr;
        FloorItemSlot* floorItemSlotClass = nullptr;
        engine::Ref<engine::Node> floorObj;
        std::vector<engine::Ref<Building>> getBuilding;
        std::vector<engine::Ref<Item>> getItem;
        // The item pattern placed on the floor last (-1: none yet).
        int patternIndex = -1;
    };
    // One count per template of a theme (pool sizing).
    struct SetFloatItemType {
        std::vector<int> item;
    };
    struct Item_Type {
        std::vector<engine::Ref<Item>> itemList;
    };

    // The generator of the loaded run scene, or null.
    static PatternController* Instance();

    const char* TypeName() const override { return "PatternController"; }

    void Start() override;
    void OnDestroy() override;

    // True once every pool, floor and the spawn check exist (LoadingPercent 100).
    bool IsLoaded() const { return loaded_; }

    // --- ITrack ---
    // Starts a run: releases the floors of the theme in use, puts the start platform
    // of the run's theme at the origin and lays out four fresh floors, one a frame.
    void OnReset() override;
    // Moves the whole queue to another theme in place: the first two floors (under
    // and just ahead of the runner) get buildings only, the others items as well.
    void SwitchTrackTheme(int themeId) override;
    int GetCurItemIndex() override;
    void SwitchGoldStatus(bool isDouble) override;
    void SwitchScoreStatus(bool isDouble) override;
    void ShowHighGold(bool isShow) override;
    void ClearObstacle(float playerZ, float range) override;
    void StopItemCoroutine() override;

    // --- items on floors ---
    // The pattern index for the next floor.
    int GetItemIndex();
    // Places pattern `randomItem` of the current theme on `floor`; the left lane is
    // filled from slot i, the others from slot 0.
    void CheckTypeItemFormAdd(QueueFloor& floor, int i);
    // Draws a new pattern into `randomItem` and places it.
    void RefreshFloorItem(QueueFloor& floor);

    // --- buildings and floors ---
    // Places building set `randomBuilding` of the current theme on `floor`.
    void RefreshFloorBuilding(QueueFloor& floor);
    // Releases everything on `floor`: slot flags cleared, items and buildings
    // detached, parked at posStart and hidden.
    void ClearFloor(QueueFloor& floor);

    // The theme a park's runs use: its own index where a theme exists, otherwise
    // the parks wrap around the themes (Park03 runs on Candy).
    static int ThemeOfPark(int park);

    // --- configuration ---
    std::vector<glm::vec3> defaultPosBuilding_Left;
    std::vector<glm::vec3> defaultPosBuilding_Right;
    std::vector<glm::vec3> defaultPosItem_Left;
    std::vector<glm::vec3> defaultPosItem_Middle;
    std::vector<glm::vec3> defaultPosItem_Right;
    std::vector<PatternBuilding> patternBuilding;
    std::vector<PatternItem> patternItem;

    // --- run-time state ---
    int amountFloorSpawn = 4;
    float nextPosFloor = 32.0f;
    glm::vec3 posStart{-100.0f, -100.0f, -100.0f};
    glm::quat angleLeft = engine::QuatFromEuler(glm::vec3(0.0f, 180.0f, 0.0f));
    glm::quat angleRight = engine::QuatFromEuler(glm::vec3(0.0f, 0.0f, 0.0f));

    // Templates, held while the scene loads.
    std::shared_ptr<const engine::Template> spawnObj_Pref;
    std::vector<std::vector<std::shared_ptr<const engine::Template>>> building_Pref;
    std::vector<std::vector<std::shared_ptr<const engine::Template>>> item_Pref;
    std::vector<std::shared_ptr<const engine::Template>> floor_Pref;
    std::vector<std::shared_ptr<const engine::Template>> startPlatform_Pref;

    // Pools: [theme][type - 1] -> instances, and their sizes.
    std::vector<std::vector<std::vector<engine::Ref<Building>>>> building_Script;
    std::vector<std::vector<std::vector<engine::Ref<Item>>>> item_Script;
    std::vector<std::vector<int>> amountBuildingSpawn;
    std::vector<std::vector<int>> amountItemSpawn;
    // Counts per set / pattern ([theme][set]) and their maxima per type ([theme]).
    std::vector<std::vector<SetFloatItemType>> _buildingType;
    std::vector<SetFloatItemType> buildTypeMax;
    std::vector<std::vector<SetFloatItemType>> _itemType;
    std::vector<SetFloatItemType> itemTypeMax;

    // Each theme's floors in queue order: front = the oldest, behind the runner.
    std::vector<std::vector<QueueFloor*>> queneFloor;
    std::vector<std::vector<std::unique_ptr<FloorBuildingSlot>>> floor_Building_Slot;
    std::vector<std::vector<std::unique_ptr<FloorItemSlot>>> floor_Item_Slot;
    std::vector<engine::Ref<engine::Node>> startPlatform_Obj;
    engine::Ref<engine::Node> spawnObj_Obj;
    engine::Ref<ColliderSpawnCheck> colSpawnCheck;

    int curPatternID = 0;
    int randomBuilding = 0;
    int randomItem = 0;
    // Where the next recycled floor goes.
    glm::vec3 posFloorLast{0.0f, 0.0f, 32.0f};
    std::vector<PatternID> enumArray;
    // Never filled by the endless generator.
    std::queue<int> indexQueue;

    // One bag of pattern indexes: handed out from the front of a random order of
    // `list`, which is drawn again once the order is used up. Sized when the
    // component is made, so drawing never allocates.
    struct PatternBag {
        std::vector<int> list;
        std::vector<int> queue;  // the current order; queue[head] is the front
        size_t head = 0;
        std::vector<int> rest;  // scratch of the refill
        explicit PatternBag(int from, int to);
        int Draw();
        size_t Left() const { return queue.size() - head; }
    };
    // Low speeds (and sprints) draw 0..11, the middle band 0..23, the top 12..35.
    PatternBag lowItemQueue{0, 11};
    PatternBag middleItemQueue{0, 23};
    PatternBag highItemQueue{12, 35};
    // The patterns of each theme that hold a theme door.
    std::vector<std::vector<int>> doorList{{1, 23}, {2, 12, 26}};
    // The bag the speed (or a sprint) picks.
    PatternBag& BagForSpeed(float speed, bool sprinting);
    bool IsDoorPattern(int theme, int index) const;

  private:
    // Where the track's cycle stands; the cycle advances one step a frame.
    enum class TrackStep {
        Stopped,           // before the first run
        Starter,           // laying out floor starterIndex_ of four
        Waiting,           // waiting for the spawn check
        RecycleBuildings,  // the front floor is released; next: buildings and move
        RecycleItems,      // the floor is moved and built; next: items and re-queue
    };

    engine::Routine LoadPatterns();
    engine::Routine RunTrack();
    void SetLoadingPercent(float percent);
    void CountItems();
    void CountBuildings();
    void CreatePools(int theme, bool buildings);
    void CreateFloors(int theme);

    // One step of the cycle (see TrackStep).
    void AdvanceTrack();
    // Runs the steps a floor is in the middle of, so that the queue holds all its
    // floors, each in place (before a theme switch).
    void CompletePendingSteps();
    void SetPosStarter(int i);
    void SetPosFloor();
    void AddBuildingRefresh();
    void FinishFloorRefresh();

    int DrawBuildingSet() const;
    void PlaceBuildingSide(QueueFloor& floor, const std::vector<int>& types,
                           const std::vector<glm::vec3>& slots, const glm::quat& angle,
                           std::vector<bool>& flags);
    void PlaceItemLane(QueueFloor& floor, const std::vector<ItemContent>& lane,
                       const std::vector<glm::vec3>& slots, std::vector<bool>& flags, size_t from);
    void MoveHead(float z);
    // A coin of item type 1 five units above `slot`.
    void PlaceHighGold(QueueFloor& floor, const glm::vec3& slot);

    bool loaded_ = false;
    TrackStep step_ = TrackStep::Stopped;
    int starterIndex_ = 0;
    QueueFloor* recycled_ = nullptr;  // out of the queue between recycling steps
    engine::CoroutineHandle trackRoutine_;
    // Owner of each theme's QueueFloor records, in creation order ("Candy_Floor[1]" first).
    std::vector<std::vector<std::unique_ptr<QueueFloor>>> floors_;
};

RUNNER_REFLECT(PatternController::SetBuilding, stateBuilding_Left, stateBuilding_Right);
RUNNER_REFLECT(PatternController::PatternBuilding, buildings);
RUNNER_REFLECT(PatternController::ItemContent, content);
RUNNER_REFLECT(PatternController::SetItem, itemType_Left, itemType_Middle, itemType_Right);
RUNNER_REFLECT(PatternController::PatternItem, items);
