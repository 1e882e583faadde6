/*
 * Builds the state line's "park" object in layers, each present only if its source exists.
 * GameManager gives the progress and building levels; the playground controller adds the loaded
 * model, its movement and its buildings; the player controller adds the character, and the main
 * camera its position and visible layers. A script therefore has to expect missing keys, for
 * example "buildings" while no playground controller exists.
 */
#include "apps/runner/state/ParkState.h"

#include "core/GameManager.h"
#include "park/FoodBuildingItem.h"
#include "park/FunBuildingItem.h"
#include "park/PlaygroundController.h"
#include "park/RideParameters.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "run/camera/CameraController.h"
#include "run/runner/PlayerController.h"

namespace {
// The short name of the state a ride's animator plays (the one faded in during
// a cross-fade), "" when none.
std::string RideStateName(const engine::Animator& animator) {
    const engine::AnimatorController* c = animator.Controller();
    if (!c) return "";
    // During a cross-fade the current state is still the one being left, so the next one is taken,
    // which lets a script see the new state as soon as the fade starts.
    const engine::AnimatorStateInfo info = animator.IsInTransition(0) ? animator.GetNextAnimatorStateInfo(0)
                                                                      : animator.GetCurrentAnimatorStateInfo(0);
    // The animator's info is matched by its full path hash, and the controller's own list supplies
    // the readable name.
    for (const engine::AnimatorState& s : c->States())
        if (s.fullPathHash == info.fullPathHash) return s.name;
    return "";
}
}  // namespace

void AddParkState(nlohmann::ordered_json& state) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    nlohmann::ordered_json park;
    park["cur"] = gm->CurPark();
    park["isInFunGround"] = gm->isInFunGround;
    auto progress = nlohmann::ordered_json::array();
    auto unlocked = nlohmann::ordered_json::array();
    // The index in both arrays is the park number, so progress[1] and unlocked[1] describe the
    // same park.
    for (int p = 0; p < 3; ++p) {
        progress.push_back(gm->GetParkProgress(p));
        unlocked.push_back(gm->IsUnlockPark(p));
    }
    park["progress"] = progress;
    park["unlocked"] = unlocked;
    park["fun"] = gm->GetFunBuildingAllLevel();
    park["food"] = gm->GetFoodBuildingAllLevel();
    park["redPoint"] = gm->PlaygroundRedPoint();
    if (PlaygroundController* ctrl = gm->PlaygroundCtrl()) {
        park["model"] = ctrl->GetNode()->Name();
        park["allowDrag"] = ctrl->allowDrag;
        // Only the x component is reported, so a scale that differs between axes would not show
        // here.
        park["scale"] = ctrl->GetNode()->LocalScale().x;
        park["walking"] = ctrl->IsWalking();
        park["walkTimer"] = ctrl->IsWalkTimerRunning();
        if (engine::Node* content = ctrl->parkContent.Get()) {
            const glm::vec3 p = content->Position();
            // Two numbers, x then z; the height is left out, unlike the camera's three below.
            park["content"] = {p.x, p.z};
        }
        // Buildings as the scene shows them: level and the model's name.
        auto shown = nlohmann::ordered_json::object();
        for (PlaygroundBuildingItem* item : ctrl->playgroundBuildingItems) {
            // A building may have no model: its "model" is then an empty string and the ride keys
            // are missing, while the level is still given.
            engine::Node* model = item->Model();
            nlohmann::ordered_json b = {{"level", item->buildingLevel},
                                        {"model", model ? model->Name() : std::string()}};
            // A ride's animation: its state and the ride parameters.
            if (auto* animator = model ? model->GetComponent<engine::Animator>() : nullptr) {
                b["ride"] = RideStateName(*animator);
                b["rideState"] = animator->GetInteger(RideParameters::State());
                b["rideTime"] = animator->GetFloat(RideParameters::Time());
            }
            // Keyed by the name of the item's node, so if two items shared a name the later one
            // would replace the earlier.
            shown[item->GetNode()->Name()] = b;
        }
        park["buildings"] = shown;
    }
    // The park's character: its animation status and where it stands.
    if (PlayerController* pc = gm->PlayerCtrl()) {
        // The parent's name tells where the character is attached; a node without a parent gives
        // an empty string.
        engine::Node* parent = pc->GetNode()->Parent();
        park["roleStatus"] = static_cast<int>(pc->playerStatus);
        park["roleParent"] = parent ? parent->Name() : std::string();
    }
    if (engine::Node* cam = CameraController::Instance().MainCamera()) {
        const glm::vec3 p = cam->Position();
        park["camera"] = {p.x, p.y, p.z};
        if (auto* c = cam->GetComponent<engine::Camera>()) {
            // These tell whether the main camera draws the layer, not whether anything on it is in
            // view.
            park["roleShown"] = c->SeesLayer("Player");
            park["uiShown"] = c->SeesLayer("PlaygroundUI");
        }
    }
    state["park"] = park;
}
