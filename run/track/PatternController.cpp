/*
 * Runs an endless track by reusing a fixed set of floors, buildings and items per theme. A loading
 * coroutine counts the most copies a floor can need, creates them inactive over many frames and
 * then reports 100 percent. OnReset starts a step machine that lays the first floors, then moves
 * the queue's front floor to the far end whenever the spawn collider reports a hit. Draws reach
 * the fill methods through randomBuilding and randomItem, so a draw has to come before its fill.
 * ClearFloor undoes a fill and returns the pieces to their pools.
 */
#include "run/track/PatternController.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "run/items/HitEffectPool.h"
#include "run/items/ItemColumnGold.h"
#include "run/items/ItemColumnScore.h"
#include "run/items/ItemGold.h"
#include "run/items/ItemScore.h"
#include "run/items/ItemThemeEntry.h"
#include "run/runner/PlayerController.h"
#include "run/track/TestPattern.h"

using namespace engine;

namespace {

// The generator of this engine context; a Ref, so it reads as null once destroyed.
struct PatternSlot {
    Ref<PatternController> controller;
};

// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// `kind` brings the first opening bracket with it: "_Item[" with number 3 and index 0 ends the
// name in "_Item[3][0]".
std::string PoolName(PatternID theme, const char* kind, int number, int index) {
    return std::string(PatternName(theme)) + kind + std::to_string(number) + "][" + std::to_string(index) +
           "]";
}

// Detaches before positioning, so the piece no longer hangs under a floor that is about to be
// moved elsewhere.
void PutAway(Node* node, const glm::vec3& at) {
    node->SetParent(nullptr);
    node->SetPosition(at);
    node->SetActive(false);
}

}  // namespace

// Null until a generator has run Start, and null again once that generator is destroyed.
PatternController* PatternController::Instance() {
    return Engine::Current().Singleton<PatternSlot>().controller.Get();
}

// Parks beyond the last theme wrap around, so park kPatternCount uses theme 0 again. A negative
// park also gives theme 0, because % would keep its sign and yield an invalid index.
int PatternController::ThemeOfPark(int park) {
    if (park < 0) return 0;
    return park % kPatternCount;
}

void PatternController::Start() {
    auto& slot = Engine::Current().Singleton<PatternSlot>();
    // The first living generator keeps the slot. A second one still loads its own track, but
    // registers neither here nor with the manager.
    if (!slot.controller) slot.controller = this;
    if (slot.controller.Get() == this) {
        if (GameManager* manager = GameManager::Instance()) manager->patternCtrl = this;
    }
    // Entry t holds the enum value t, so a theme number serves both as an index into the per-theme
    // tables and as a PatternID.
    enumArray.clear();
    for (int t = 0; t < kPatternCount; ++t)
        enumArray.push_back(static_cast<PatternID>(t));
    StartCoroutine(LoadPatterns());
}

// Withdraws only its own registration: if the manager already points to another generator, that
// one stays.
void PatternController::OnDestroy() {
    GameManager* manager = GameManager::Instance();
    if (manager && manager->patternCtrl == this) manager->patternCtrl = nullptr;
}

void PatternController::SetLoadingPercent(float percent) {
    if (GameManager* manager = GameManager::Instance()) manager->LoadingPercent = percent;
}

// --- loading ----------------------------------------------------------------

Routine PatternController::LoadPatterns() {
    // The per-theme tables get their full size before the first wait, so the later steps can index
    // them by theme without checking. The waits between loads spread the work over frames.
    const size_t themes = enumArray.size();
    building_Pref.assign(themes, {});
    item_Pref.assign(themes, {});
    floor_Pref.assign(themes, nullptr);
    startPlatform_Pref.assign(themes, nullptr);

    Resources& resources = Resources::Instance();
    spawnObj_Pref = resources.LoadTemplate("Pattern/SpawnObj/SpawnObj");
    for (size_t t = 0; t < themes; ++t) {
        const std::string folder = std::string("Pattern/") + PatternName(enumArray[t]);
        building_Pref[t] = resources.LoadAll<Template>(folder + "/Building");
        co_await NextFrame();
        item_Pref[t] = resources.LoadAll<Template>(folder + "/item");
        co_await NextFrame();
        floor_Pref[t] = resources.LoadTemplate(folder + "/Floor/Floor");
        startPlatform_Pref[t] = resources.LoadTemplate(folder + "/StartPlatform/StartPlatform");
        co_await NextFrame();
    }

    // Both counts have to run while the template lists are filled and before CreatePools, which
    // takes its number of copies from them.
    CountItems();
    co_await NextFrame();
    CountBuildings();
    SetLoadingPercent(70.0f);
    co_await WaitSeconds(1.0f);

    startPlatform_Obj.assign(themes, nullptr);
    building_Script.assign(themes, {});
    item_Script.assign(themes, {});
    for (size_t t = 0; t < themes; ++t) {
        // A theme without this template keeps a null entry, which OnReset checks before it moves a
        // platform.
        if (startPlatform_Pref[t]) {
            Node* platform = Instantiate(startPlatform_Pref[t], posStart, kNoRotation);
            platform->SetName(std::string(PatternName(enumArray[t])) + "_StartPlatform");
            startPlatform_Obj[t] = platform;
        }
        CreatePools(static_cast<int>(t), true);
        co_await NextFrame();
    }
    // Items come in a second pass, after the buildings of all themes. CreatePools resizes only the
    // table of the kind it is asked for, so this pass leaves the building pools intact.
    for (size_t t = 0; t < themes; ++t) {
        CreatePools(static_cast<int>(t), false);
        co_await NextFrame();
    }
    co_await WaitSeconds(0.5f);

    queneFloor.assign(themes, {});
    // The inner vectors hold unique_ptrs and can't be copied, so these three tables are cleared
    // and resized where the others use assign.
    floors_.clear();
    floors_.resize(themes);
    floor_Building_Slot.clear();
    floor_Building_Slot.resize(themes);
    floor_Item_Slot.clear();
    floor_Item_Slot.resize(themes);
    for (size_t t = 0; t < themes; ++t) {
        CreateFloors(static_cast<int>(t));
        co_await NextFrame();
    }

    if (spawnObj_Pref) {
        Node* head = Instantiate(spawnObj_Pref, posStart, kNoRotation);
        spawnObj_Obj = head;
        colSpawnCheck = head->GetComponentInChildren<ColliderSpawnCheck>(true);
        if (colSpawnCheck) colSpawnCheck->headParent = head;
    }
    if (!colSpawnCheck)
        Log::Error("Pattern/SpawnObj/SpawnObj has no ColliderSpawnCheck: floors are never recycled");

    // Every copy exists by now, so the templates can go. CreatePools and CreateFloors index these
    // lists and must not be called after this point.
    spawnObj_Pref.reset();
    building_Pref.clear();
    item_Pref.clear();
    floor_Pref.clear();
    startPlatform_Pref.clear();
    // Set ahead of the final percentage, so whoever reacts to 100 by calling OnReset is not turned
    // away.
    loaded_ = true;
    // The manager forgets the old scene's track when this scene has loaded, after
    // Start ran; by now it is waiting for 100 and takes this generator again.
    auto& slot = Engine::Current().Singleton<PatternSlot>();
    GameManager* manager = GameManager::Instance();
    if (manager && slot.controller.Get() == this) manager->patternCtrl = this;
    SetLoadingPercent(100.0f);
}

// Works out how many copies of each item type a theme needs: the most that any one pattern uses,
// times the number of floors. If one pattern has type 2 three times and another five times, six
// floors need 5 * 6 = 30 copies. A floor carries one pattern at a time, so this covers the case
// where every floor shows the most demanding one.
void PatternController::CountItems() {
    const size_t themes = enumArray.size();
    _itemType.assign(themes, {});
    itemTypeMax.assign(themes, {});
    amountItemSpawn.assign(themes, {});
    for (size_t t = 0; t < themes; ++t) {
        const size_t types = item_Pref[t].size();
        itemTypeMax[t].item.assign(types, 0);
        // A theme without patterns keeps its zeros and so ends up with empty pools.
        if (t >= patternItem.size()) continue;
        const auto& patterns = patternItem[t].items;
        for (size_t p = 0; p < patterns.size(); ++p) {
            SetFloatItemType counts;
            counts.item.assign(types, 0);
            int unknown = 0;
            auto countLane = [&](const std::vector<ItemContent>& lane, size_t slots) {
                // Stops at the number of slot positions, as PlaceItemLane does, so entries that
                // can't be placed don't enlarge the pool.
                for (size_t k = 0; k < lane.size() && k < slots; ++k) {
                    const auto& c = lane[k].content;
                    if (c[2] != 0 && types > 0) ++counts.item[0];  // a high coin is item type 1
                    // Types count from 1 and 0 means an empty slot, so type 3 is counted in
                    // item[2]. An entry of type 1 that also has a high coin adds two to item[0],
                    // since it takes two coins from the same pool.
                    if (c[0] > 0 && static_cast<size_t>(c[0]) <= types)
                        ++counts.item[c[0] - 1];
                    else if (c[0] != 0)
                        unknown = c[0];
                }
            };
            countLane(patterns[p].itemType_Left, defaultPosItem_Left.size());
            countLane(patterns[p].itemType_Middle, defaultPosItem_Middle.size());
            countLane(patterns[p].itemType_Right, defaultPosItem_Right.size());
            if (unknown != 0)
                Log::Warning("{} item pattern {}: item type {} has no template", PatternName(enumArray[t]), p,
                             unknown);
            // The maximum is taken per type, so the values for two types may come from different
            // patterns.
            for (size_t type = 0; type < types; ++type)
                itemTypeMax[t].item[type] = std::max(itemTypeMax[t].item[type], counts.item[type]);
            _itemType[t].push_back(std::move(counts));
        }
    }
    for (size_t t = 0; t < themes; ++t)
        for (int most : itemTypeMax[t].item)
            amountItemSpawn[t].push_back(most * amountFloorSpawn);
}

// The same sum as CountItems for the two building sides: the most of each type in any set, times
// the number of floors. There is no counterpart to the high coin, so an entry counts at most once.
void PatternController::CountBuildings() {
    const size_t themes = enumArray.size();
    _buildingType.assign(themes, {});
    buildTypeMax.assign(themes, {});
    amountBuildingSpawn.assign(themes, {});
    for (size_t t = 0; t < themes; ++t) {
        const size_t types = building_Pref[t].size();
        buildTypeMax[t].item.assign(types, 0);
        if (t >= patternBuilding.size()) continue;
        const auto& sets = patternBuilding[t].buildings;
        for (size_t s = 0; s < sets.size(); ++s) {
            SetFloatItemType counts;
            counts.item.assign(types, 0);
            int unknown = 0;
            auto countSide = [&](const std::vector<int>& side, size_t slots) {
                for (size_t k = 0; k < side.size() && k < slots; ++k) {
                    const int type = side[k];
                    // 0 leaves the slot empty. Negative types and types past the last template are
                    // not counted, and the warning below names the last such type in the set.
                    if (type > 0 && static_cast<size_t>(type) <= types)
                        ++counts.item[type - 1];
                    else if (type != 0)
                        unknown = type;
                }
            };
            countSide(sets[s].stateBuilding_Left, defaultPosBuilding_Left.size());
            countSide(sets[s].stateBuilding_Right, defaultPosBuilding_Right.size());
            if (unknown != 0)
                Log::Warning("{} building set {}: building type {} has no template",
                             PatternName(enumArray[t]), s, unknown);
            for (size_t type = 0; type < types; ++type)
                buildTypeMax[t].item[type] = std::max(buildTypeMax[t].item[type], counts.item[type]);
            _buildingType[t].push_back(std::move(counts));
        }
    }
    for (size_t t = 0; t < themes; ++t)
        for (int most : buildTypeMax[t].item)
            amountBuildingSpawn[t].push_back(most * amountFloorSpawn);
}

// Makes the copies for one theme and one kind. Pool n - 1 belongs to type n, and its size comes
// from CountItems or CountBuildings, so those have to run first.
void PatternController::CreatePools(int theme, bool buildings) {
    const auto& templates = buildings ? building_Pref[theme] : item_Pref[theme];
    const auto& amounts = buildings ? amountBuildingSpawn[theme] : amountItemSpawn[theme];
    const char* kind = buildings ? "_Building[" : "_Item[";
    // The table gets an entry for every template before any is checked. A template that is left
    // out keeps an empty pool, and the types after it keep their numbers.
    if (buildings)
        building_Script[theme].assign(templates.size(), {});
    else
        item_Script[theme].assign(templates.size(), {});
    for (size_t type = 0; type < templates.size(); ++type) {
        const Template& prefab = *templates[type];
        const bool marked = buildings ? prefab.Root()->GetComponent<Building>() != nullptr
                                      : prefab.Root()->GetComponent<Item>() != nullptr;
        if (!marked) {
            Log::Error("{} has no {} component on its root; it is left out", prefab.Path(),
                       buildings ? "Building" : "Item");
            continue;
        }
        // A type that no pattern uses has an amount of 0, so it gets neither copies nor prewarmed
        // effects.
        for (int i = 0; i < amounts[type]; ++i) {
            Node* copy = Instantiate(&prefab, posStart, kNoRotation);
            copy->SetName(PoolName(enumArray[theme], kind, static_cast<int>(type) + 1, i));
            copy->SetActive(false);
            if (buildings) {
                building_Script[theme][type].emplace_back(copy->GetComponent<Building>());
            } else {
                item_Script[theme][type].emplace_back(copy->GetComponent<Item>());
                // Hit effects are made now too: a run creates no node once loaded.
                if (i == 0) {
                    // The first copy is enough, because the others come from the same template.
                    // Items below the root are searched too, as they can have hit effects of their
                    // own.
                    std::vector<Item*> parts;
                    copy->GetComponentsInChildren<Item>(parts, true);
                    for (Item* part : parts)
                        HitEffectPool::Prewarm(part->HitEffect());
                }
            }
        }
    }
}

// Builds a theme's floors with their slot flags and queues them in creation order. Without a floor
// template the theme's queue stays empty, which AdvanceTrack and SetPosFloor allow for.
void PatternController::CreateFloors(int theme) {
    if (!floor_Pref[theme]) return;
    const size_t buildingSlots = defaultPosBuilding_Left.size() + defaultPosBuilding_Right.size();
    const size_t itemSlots =
        defaultPosItem_Left.size() + defaultPosItem_Middle.size() + defaultPosItem_Right.size();
    // Recycling takes one floor out and puts one back, so the queue stays within this reservation.
    queneFloor[theme].reserve(amountFloorSpawn);
    for (int i = 0; i < amountFloorSpawn; ++i) {
        Node* floorObj = Instantiate(floor_Pref[theme], posStart, kNoRotation);
        floorObj->SetName(std::string(PatternName(enumArray[theme])) + "_Floor[" + std::to_string(i + 1) +
                          "]");

        auto buildingSlot = std::make_unique<FloorBuildingSlot>();
        buildingSlot->floor_Slot_Left.assign(defaultPosBuilding_Left.size(), false);
        buildingSlot->floor_Slot_Right.assign(defaultPosBuilding_Right.size(), false);
        auto itemSlot = std::make_unique<FloorItemSlot>();
        itemSlot->floor_Slot_Left.assign(defaultPosItem_Left.size(), false);
        itemSlot->floor_Slot_Middle.assign(defaultPosItem_Middle.size(), false);
        itemSlot->floor_Slot_Right.assign(defaultPosItem_Right.size(), false);

        auto floor = std::make_unique<QueueFloor>();
        // The raw pointers remain valid after the moves below: moving a unique_ptr hands over
        // ownership but leaves the object where it is. The same holds for the floor pointer kept
        // in the queue.
        floor->floorBuildingSlotClass = buildingSlot.get();
        floor->floorItemSlotClass = itemSlot.get();
        floor->floorObj = floorObj;
        // Room for every slot (and a high coin over each item slot), so that filling
        // a floor never grows its lists during a run.
        floor->getBuilding.reserve(buildingSlots);
        floor->getItem.reserve(itemSlots * 2);

        // The pointer is taken before floors_ receives ownership, since `floor` is null after the
        // move.
        queneFloor[theme].push_back(floor.get());
        floor_Building_Slot[theme].push_back(std::move(buildingSlot));
        floor_Item_Slot[theme].push_back(std::move(itemSlot));
        floors_[theme].push_back(std::move(floor));
        floorObj->SetActive(false);
    }
}

// --- the track's cycle ------------------------------------------------------

void PatternController::OnReset() {
    // The code below indexes the per-theme tables, which are complete only once loading has ended.
    if (!loaded_) {
        Log::Warning("PatternController.OnReset before the track has loaded; ignored");
        return;
    }
    // The old routine has to stop before a new one starts, or two of them would advance the same
    // step counter.
    if (trackRoutine_.IsRunning()) StopCoroutine(trackRoutine_);
    trackRoutine_ = {};
    step_ = TrackStep::Stopped;
    // A floor that was out for recycling is not lost with this pointer: floors_ still owns it, and
    // the loop below queues it again.
    recycled_ = nullptr;

    GameManager* manager = GameManager::Instance();
    const int previous = curPatternID;
    const int next = ThemeOfPark(manager ? manager->CurPark() : 0);
    // Release the theme in use and the run's theme, and give each its queue back in
    // creation order: a reset in the middle of a recycling leaves no floor out.
    for (int theme : {previous, next}) {
        // When both themes are the same, the body runs twice. Emptying the queue first keeps each
        // floor from being queued double, and clearing an already cleared floor changes nothing.
        queneFloor[theme].clear();
        for (auto& floor : floors_[theme]) {
            ClearFloor(*floor);
            queneFloor[theme].push_back(floor.get());
        }
    }
    // The start platform is the run's theme's; the floors and platform of a theme
    // the last run switched to are put away, so that nothing of it stands on the
    // new track.
    if (previous != next) {
        for (auto& floor : floors_[previous])
            if (Node* floorObj = floor->floorObj.Get()) floorObj->SetActive(false);
        if (Node* platform = startPlatform_Obj[previous].Get()) platform->SetPosition(posStart);
    }
    if (Node* platform = startPlatform_Obj[next].Get()) platform->SetLocalPosition(glm::vec3(0.0f));

    // The spacing between floors along z; starter floor i stands at 32 * (i + 1), so the first
    // three are at 32, 64 and 96.
    nextPosFloor = 32.0f;
    MoveHead(nextPosFloor);
    posFloorLast.z = nextPosFloor;

    // The routine's steps read the theme, the starter index and the step, so all three are set
    // before it starts.
    curPatternID = next;
    starterIndex_ = 0;
    step_ = TrackStep::Starter;
    trackRoutine_ = StartCoroutine(RunTrack());
}

Routine PatternController::RunTrack() {
    // Takes one step per frame and has no end of its own; it runs until OnReset stops it.
    for (;;) {
        AdvanceTrack();
        co_await NextFrame();
    }
}

// Starter lays one floor per call and leads to Waiting. A hit there leads through RecycleBuildings
// and RecycleItems back to Waiting, so recycling a floor is split over three calls.
void PatternController::AdvanceTrack() {
    switch (step_) {
        case TrackStep::Stopped:
            break;
        case TrackStep::Starter:
            // With an empty queue nothing is placed, and the increment below goes straight on to
            // Waiting.
            if (starterIndex_ < static_cast<int>(queneFloor[curPatternID].size()))
                SetPosStarter(starterIndex_);
            if (++starterIndex_ >= static_cast<int>(queneFloor[curPatternID].size())) {
                // The first free place behind the starters. With six floors at 32 to 192 it is 32
                // * 7 = 224, where the first recycled floor will go, while the head starts at 64.
                posFloorLast = glm::vec3(0.0f, 0.0f, nextPosFloor * static_cast<float>(amountFloorSpawn + 1));
                MoveHead(nextPosFloor * 2.0f);
                step_ = TrackStep::Waiting;
            }
            break;
        case TrackStep::Waiting:
            if (colSpawnCheck && colSpawnCheck->isCollision) {
                // The hit is used up before it is handled, so one contact recycles one floor.
                colSpawnCheck->isCollision = false;
                SetPosFloor();
            }
            break;
        case TrackStep::RecycleBuildings:
            AddBuildingRefresh();
            break;
        case TrackStep::RecycleItems:
            FinishFloorRefresh();
            break;
    }
}

// Runs the remaining steps at once, without waiting for frames. Waiting is not in the condition,
// because it depends on a collision and the loop might not end; Stopped has nothing left to do.
void PatternController::CompletePendingSteps() {
    while (step_ == TrackStep::Starter || step_ == TrackStep::RecycleBuildings ||
           step_ == TrackStep::RecycleItems)
        AdvanceTrack();
}

// Draws first, as both fill methods read the drawn values. The pieces are attached at positions
// local to the floor, so they follow when it is moved into place at the end.
void PatternController::SetPosStarter(int i) {
    QueueFloor& floor = *queneFloor[curPatternID][i];
    randomBuilding = DrawBuildingSet();
    randomItem = GetItemIndex();
    Node* floorObj = floor.floorObj.Get();
    floorObj->SetActive(true);
    RefreshFloorBuilding(floor);
    CheckTypeItemFormAdd(floor, 0);
    floorObj->SetPosition(glm::vec3(0.0f, 0.0f, nextPosFloor * static_cast<float>(i + 1)));
}

// First part of a recycling: the head moves one spacing ahead and the front floor is emptied. That
// floor stays in the queue until the next step takes it out.
void PatternController::SetPosFloor() {
    auto& queue = queneFloor[curPatternID];
    if (queue.empty()) return;
    if (Node* head = spawnObj_Obj.Get()) MoveHead(head->Position().z + nextPosFloor);
    ClearFloor(*queue.front());
    step_ = TrackStep::RecycleBuildings;
}

void PatternController::AddBuildingRefresh() {
    auto& queue = queneFloor[curPatternID];
    // From here until FinishFloorRefresh the floor is held by recycled_ alone and is missing from
    // the queue, so code that walks the queue has to complete the pending steps first.
    recycled_ = queue.front();
    queue.erase(queue.begin());
    randomBuilding = DrawBuildingSet();
    // Drawn here but used a step later by FinishFloorRefresh, so nothing in between may overwrite
    // randomItem.
    randomItem = GetItemIndex();
    RefreshFloorBuilding(*recycled_);
    if (Node* floorObj = recycled_->floorObj.Get()) floorObj->SetPosition(posFloorLast);
    step_ = TrackStep::RecycleItems;
}

// Fills in the items drawn in the step before and moves the free place one spacing on, for example
// from 224 to 256. Queuing the floor at the back keeps the queue in order along z, with the next
// one to recycle in front.
void PatternController::FinishFloorRefresh() {
    CheckTypeItemFormAdd(*recycled_, 0);
    posFloorLast.z += nextPosFloor;
    queneFloor[curPatternID].push_back(recycled_);
    recycled_ = nullptr;
    step_ = TrackStep::Waiting;
}

// Keeps the head's node and the collider's nextPos at the same z. Without a head neither is
// changed.
void PatternController::MoveHead(float z) {
    Node* head = spawnObj_Obj.Get();
    if (!head) return;
    head->SetPosition(glm::vec3(0.0f, 0.0f, z));
    if (colSpawnCheck) colSpawnCheck->nextPos = z;
}

void PatternController::SwitchTrackTheme(int themeId) {
    // Also guards against being called before loading has filled the queues.
    if (!loaded_ || themeId < 0 || themeId >= static_cast<int>(queneFloor.size())) {
        Log::Warning("SwitchTrackTheme({}): no such theme loaded; the track stays as it is", themeId);
        return;
    }
    // A floor taken out for recycling would miss the switch: finish it first.
    CompletePendingSteps();
    const int old = curPatternID;
    // Changed before the loop, because the draw and fill methods below take sets, pools and
    // patterns from the current theme.
    curPatternID = themeId;
    auto& oldQueue = queneFloor[old];
    auto& newQueue = queneFloor[themeId];
    // Floors are paired by their place in the queue, so the new theme takes over the old order and
    // positions. If one queue is shorter, its length sets the number of floors replaced.
    for (size_t j = 0; j < oldQueue.size() && j < newQueue.size(); ++j) {
        QueueFloor& from = *oldQueue[j];
        QueueFloor& to = *newQueue[j];
        Node* fromObj = from.floorObj.Get();
        Node* toObj = to.floorObj.Get();
        toObj->SetPosition(fromObj->Position());
        ClearFloor(from);
        ClearFloor(to);
        // Switching to the theme in use gives the same floor: it ends active.
        fromObj->SetActive(false);
        toObj->SetActive(true);
        randomBuilding = DrawBuildingSet();
        RefreshFloorBuilding(to);
        // The floor under the runner and the next one stay free of items.
        if (j > 1) RefreshFloorItem(to);
    }
}

// --- buildings --------------------------------------------------------------

int PatternController::DrawBuildingSet() const {
    // A theme without an entry gives 0, and RefreshFloorBuilding then returns on the same check.
    if (curPatternID >= static_cast<int>(patternBuilding.size())) return 0;
    return Random::Range(0, static_cast<int>(patternBuilding[curPatternID].buildings.size()));
}

void PatternController::RefreshFloorBuilding(QueueFloor& floor) {
    if (curPatternID >= static_cast<int>(patternBuilding.size())) return;
    const auto& sets = patternBuilding[curPatternID].buildings;
    // Rejects a draw that does not fit the current theme's list, including any draw when the list
    // is empty; the floor then stays without buildings.
    if (randomBuilding < 0 || randomBuilding >= static_cast<int>(sets.size())) return;
    const SetBuilding& set = sets[randomBuilding];
    PlaceBuildingSide(floor, set.stateBuilding_Left, defaultPosBuilding_Left, angleLeft,
                      floor.floorBuildingSlotClass->floor_Slot_Left);
    PlaceBuildingSide(floor, set.stateBuilding_Right, defaultPosBuilding_Right, angleRight,
                      floor.floorBuildingSlotClass->floor_Slot_Right);
}

// Puts the first free building of the wanted type on each slot. If the pool has none free, the
// slot stays empty and its flag stays false.
void PatternController::PlaceBuildingSide(QueueFloor& floor, const std::vector<int>& types,
                                          const std::vector<glm::vec3>& slots, const glm::quat& angle,
                                          std::vector<bool>& flags) {
    Node* floorObj = floor.floorObj.Get();
    const auto& pools = building_Script[curPatternID];
    // Entries past the floor's slot positions have nowhere to stand.
    const size_t count = std::min(types.size(), slots.size());
    for (size_t k = 0; k < count; ++k) {
        const int type = types[k];
        // The flag check keeps a second fill without a ClearFloor in between from stacking two
        // buildings on one slot.
        if (type <= 0 || static_cast<size_t>(type) > pools.size() || flags[k]) continue;
        for (const Ref<Building>& ref : pools[type - 1]) {
            Building* building = ref.Get();
            if (!building || building->buildingActive) continue;
            Node* node = building->GetNode();
            node->SetActive(true);
            // The parent comes before the local position, which is meant relative to the floor.
            node->SetParent(floorObj);
            node->SetLocalPosition(slots[k]);
            node->SetRotation(angle);
            // The active mark, the slot flag and the floor's list belong together: the mark keeps
            // the pool from handing the building out twice, and the list is how ClearFloor finds
            // it to release it.
            building->buildingActive = true;
            flags[k] = true;
            floor.getBuilding.push_back(ref);
            break;
        }
    }
}

// Returns everything on the floor to its pools and frees its slots. Destroyed pieces are skipped,
// and an already empty floor can be cleared again without effect.
void PatternController::ClearFloor(QueueFloor& floor) {
    if (FloorBuildingSlot* slots = floor.floorBuildingSlotClass) {
        std::fill(slots->floor_Slot_Left.begin(), slots->floor_Slot_Left.end(), false);
        std::fill(slots->floor_Slot_Right.begin(), slots->floor_Slot_Right.end(), false);
    }
    if (FloorItemSlot* slots = floor.floorItemSlotClass) {
        std::fill(slots->floor_Slot_Left.begin(), slots->floor_Slot_Left.end(), false);
        std::fill(slots->floor_Slot_Middle.begin(), slots->floor_Slot_Middle.end(), false);
        std::fill(slots->floor_Slot_Right.begin(), slots->floor_Slot_Right.end(), false);
    }
    for (const Ref<Item>& ref : floor.getItem) {
        Item* item = ref.Get();
        if (!item) continue;
        item->StopTimedSteps();
        item->itemActive = false;
        PutAway(item->GetNode(), posStart);
    }
    // clear() keeps the vector's capacity, so the room reserved in CreateFloors survives every
    // recycling.
    floor.getItem.clear();
    // Marks the floor as having no item pattern.
    floor.patternIndex = -1;
    for (const Ref<Building>& ref : floor.getBuilding) {
        Building* building = ref.Get();
        if (!building) continue;
        building->buildingActive = false;
        PutAway(building->GetNode(), posStart);
    }
    floor.getBuilding.clear();
}

// --- items ------------------------------------------------------------------

PatternController::PatternBag::PatternBag(int from, int to) {
    // Both ends are included: 0 to 4 puts five indexes in the bag.
    for (int i = from; i <= to; ++i)
        list.push_back(i);
    queue.reserve(list.size());
    rest.reserve(list.size());
    head = 0;
}

// Deals every index once before any comes again, so the bag must hold at least one. The last draw
// of a round and the first of the next can still be the same.
int PatternController::PatternBag::Draw() {
    if (head >= queue.size()) {
        // A new random order: each pick a uniform one of the indexes not yet taken.
        queue.clear();
        head = 0;
        // Picks come out of a copy, so the list stays whole for the next round. With 0, 1, 2 and
        // picks at 1, 1 and 0, the order becomes 1, 2, 0.
        rest.assign(list.begin(), list.end());
        while (!rest.empty()) {
            const int at = Random::Range(0, static_cast<int>(rest.size()));
            queue.push_back(rest[static_cast<size_t>(at)]);
            rest.erase(rest.begin() + at);
        }
    }
    return queue[head++];
}

// Sprinting is tested first and overrides the speed. Otherwise 8 to 10 gives the low bag, 10.5 the
// middle one and 13 to 15 the high one; speeds outside 8 to 15, such as the 0 used without a
// manager, give the low bag.
PatternController::PatternBag& PatternController::BagForSpeed(float speed, bool sprinting) {
    if (sprinting) return lowItemQueue;
    if (speed >= 8.0f && speed <= 10.0f) return lowItemQueue;
    if (speed > 10.0f && speed < 13.0f) return middleItemQueue;
    if (speed >= 13.0f && speed <= 15.0f) return highItemQueue;
    return lowItemQueue;
}

// A theme without a door list has no door patterns, so none of its draws is rejected.
bool PatternController::IsDoorPattern(int theme, int index) const {
    if (theme < 0 || theme >= static_cast<int>(doorList.size())) return false;
    const auto& doors = doorList[static_cast<size_t>(theme)];
    return std::find(doors.begin(), doors.end(), index) != doors.end();
}

int PatternController::GetItemIndex() {
    // A set test index bypasses the bags. Its upper end is not checked here; CheckTypeItemFormAdd
    // refuses an index beyond the theme's patterns.
    if (TestPattern* test = TestPattern::Instance(); test && test->index >= 0) return test->index;
    GameManager* gm = GameManager::Instance();
    PlayerController* runner = gm ? gm->playerCtrl.Get() : nullptr;
    const float speed = gm ? gm->speed : 0.0f;
    // A drawn door pattern is used up in its bag; a bag holds at most a few door
    // patterns, so a bounded number of draws always finds another.
    int index = 0;
    // Draws again only while the runner's TimeDoor is running and a door pattern came up. If all
    // 64 tries give one, the last is used.
    for (int tries = 0; tries < 64; ++tries) {
        PatternBag& bag = BagForSpeed(speed, runner && runner->TimeSprint > 0.0f);
        index = bag.Draw();
        if (!(runner && runner->TimeDoor > 0.0f && IsDoorPattern(curPatternID, index))) break;
    }
    return index;
}

// Draws its own pattern, unlike the recycling steps, which draw in one step and fill in the next.
void PatternController::RefreshFloorItem(QueueFloor& floor) {
    randomItem = GetItemIndex();
    CheckTypeItemFormAdd(floor, 0);
}

// Fills the three lanes from the pattern in randomItem. `i` skips that many entries of the left
// lane alone, and the calls here pass 0. An index outside the theme's patterns leaves the floor
// without items and its patternIndex unchanged.
void PatternController::CheckTypeItemFormAdd(QueueFloor& floor, int i) {
    if (curPatternID >= static_cast<int>(patternItem.size())) return;
    const auto& patterns = patternItem[curPatternID].items;
    if (randomItem < 0 || randomItem >= static_cast<int>(patterns.size())) return;
    const SetItem& pattern = patterns[randomItem];
    floor.patternIndex = randomItem;
    FloorItemSlot& flags = *floor.floorItemSlotClass;
    PlaceItemLane(floor, pattern.itemType_Left, defaultPosItem_Left, flags.floor_Slot_Left,
                  static_cast<size_t>(std::max(i, 0)));
    PlaceItemLane(floor, pattern.itemType_Middle, defaultPosItem_Middle, flags.floor_Slot_Middle, 0);
    PlaceItemLane(floor, pattern.itemType_Right, defaultPosItem_Right, flags.floor_Slot_Right, 0);
}

// Entry k of the lane goes to slot k. content[0] is the item type, content[1] its move speed, and
// content[2] asks for a high coin when it is not 0.
void PatternController::PlaceItemLane(QueueFloor& floor, const std::vector<ItemContent>& lane,
                                      const std::vector<glm::vec3>& slots, std::vector<bool>& flags,
                                      size_t from) {
    Node* floorObj = floor.floorObj.Get();
    const auto& pools = item_Script[curPatternID];
    // A lane's entries past its slot positions have nowhere to stand.
    const size_t count = std::min(lane.size(), slots.size());
    for (size_t k = from; k < count; ++k) {
        const auto& content = lane[k].content;
        // A high coin floats 5 above the slot; it does not take the slot.
        if (content[2] != 0) PlaceHighGold(floor, slots[k]);
        const int type = content[0];
        if (type <= 0 || static_cast<size_t>(type) > pools.size() || flags[k]) continue;
        for (const Ref<Item>& ref : pools[type - 1]) {
            Item* item = ref.Get();
            // The first copy not in use is taken. If all are in use, the loop ends and the slot
            // stays empty.
            if (!item || item->itemActive) continue;
            // A coin that floated high before stands on the ground now.
            if (auto* coin = dynamic_cast<ItemGold*>(item)) coin->isHigh = false;
            Node* node = item->GetNode();
            node->SetActive(true);
            item->StopTimedSteps();
            node->SetParent(floorObj);
            node->SetLocalPosition(slots[k]);
            item->itemActive = true;
            flags[k] = true;
            floor.getItem.push_back(ref);
            item->moveSpeed = static_cast<float>(content[1]);
            break;
        }
    }
}

// Takes the first free copy of type 1 and hangs it over the slot. If none is free, or that copy is
// not an ItemGold, it logs a line and the floor goes without this coin.
void PatternController::PlaceHighGold(QueueFloor& floor, const glm::vec3& slot) {
    const auto& pools = item_Script[curPatternID];
    Item* free = nullptr;
    Ref<Item> freeRef;
    if (!pools.empty())
        for (const Ref<Item>& ref : pools[0])
            if (Item* item = ref.Get(); item && !item->itemActive) {
                free = item;
                freeRef = ref;
                break;
            }
    // A dynamic_cast of null gives null, so this one check covers both an exhausted pool and a
    // copy of another class.
    auto* coin = dynamic_cast<ItemGold*>(free);
    if (!coin) {
        Log::Info("Can Not Find ItemGold");
        return;
    }
    // Set before it shows: a high coin shows itself only during a flight.
    coin->isHigh = true;
    Node* node = coin->GetNode();
    node->SetActive(true);
    node->SetParent(floor.floorObj.Get());
    // A slot at (2, 0, 10) gets its coin at (2, 5, 10), relative to the floor.
    node->SetLocalPosition(slot + glm::vec3(0.0f, 5.0f, 0.0f));
    coin->itemActive = true;
    floor.getItem.push_back(freeRef);
}

int PatternController::GetCurItemIndex() {
    return indexQueue.empty() ? 0 : indexQueue.front();
}

// Walks floors_ and not the queue, so a floor that is out for recycling is reached as well.
void PatternController::StopItemCoroutine() {
    if (curPatternID >= static_cast<int>(floors_.size())) return;
    for (auto& floor : floors_[curPatternID])
        for (const Ref<Item>& ref : floor->getItem)
            if (Item* item = ref.Get()) item->StopTimedSteps();
}

// Hides items up to `range` ahead of the player: with playerZ 100 and range 50, one at z 149 goes
// and one at 150 stays. There is no lower limit, so items behind the player are hidden too. Theme
// entries go at any distance, and high coins stay.
void PatternController::ClearObstacle(float playerZ, float range) {
    if (curPatternID >= static_cast<int>(floors_.size())) return;
    // Cleared items stay on their floor's list and are released with the floor.
    const float limit = playerZ + range;
    for (auto& floor : floors_[curPatternID])
        for (const Ref<Item>& ref : floor->getItem) {
            Item* item = ref.Get();
            if (!item) continue;
            if (auto* coin = dynamic_cast<ItemGold*>(item); coin && coin->isHigh) continue;
            Node* node = item->GetNode();
            // itemActive stays true, so the pool can't hand out a hidden item before ClearFloor
            // releases it.
            if (dynamic_cast<ItemThemeEntry*>(item) || node->Position().z < limit) node->SetActive(false);
        }
}

// Reaches the high coins now on the current theme's floors. Coins on the ground and other items
// fail the test and are left alone.
void PatternController::ShowHighGold(bool isShow) {
    if (curPatternID >= static_cast<int>(floors_.size())) return;
    for (auto& floor : floors_[curPatternID])
        for (const Ref<Item>& ref : floor->getItem)
            if (auto* coin = dynamic_cast<ItemGold*>(ref.Get()); coin && coin->isHigh)
                coin->ShowHighGold(isShow);
}

// Applies to the coins and coin columns that are visible now. Hidden ones are passed over, and so
// are those placed later, since placing does not call this.
void PatternController::SwitchGoldStatus(bool isDouble) {
    if (curPatternID >= static_cast<int>(floors_.size())) return;
    for (auto& floor : floors_[curPatternID])
        for (const Ref<Item>& ref : floor->getItem) {
            Item* item = ref.Get();
            if (!item || !item->GetNode()->ActiveInHierarchy()) continue;
            if (auto* coin = dynamic_cast<ItemGold*>(item))
                coin->SwitchStatus(isDouble);
            else if (auto* column = dynamic_cast<ItemColumnGold*>(item))
                column->SwitchStatus(isDouble);
        }
}

// The counterpart of SwitchGoldStatus for score tokens and score columns, with the same limit to
// items active in the scene.
void PatternController::SwitchScoreStatus(bool isDouble) {
    if (curPatternID >= static_cast<int>(floors_.size())) return;
    for (auto& floor : floors_[curPatternID])
        for (const Ref<Item>& ref : floor->getItem) {
            Item* item = ref.Get();
            if (!item || !item->GetNode()->ActiveInHierarchy()) continue;
            if (auto* token = dynamic_cast<ItemScore*>(item))
                token->SwitchStatus(isDouble);
            else if (auto* column = dynamic_cast<ItemColumnScore*>(item))
                column->SwitchStatus(isDouble);
        }
}
