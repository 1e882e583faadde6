#include "race/RacerDressing.h"

#include "core/GameManager.h"
#include "growth/EquipController.h"
#include "growth/EquipInfo.h"
#include "growth/RoleController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Template.h"
#include "run/runner/PlayerController.h"

using namespace engine;

int RacerDressing::TemplateIndex(int role, int templateCount) {
    if (templateCount <= 0) return -1;
    return role >= 0 && role < templateCount ? role : 0;
}

std::vector<int> RacerDressing::OpponentEquips(const std::function<int(int, int)>& range) {
    std::vector<int> ids;
    ids.reserve(kOpponentEquipRanges.size());
    for (const auto& [lo, hi] : kOpponentEquipRanges) ids.push_back(range(lo, hi));
    return ids;
}

std::vector<int> RacerDressing::PlayerEquips() {
    std::vector<int> ids;
    GameManager* gm = GameManager::Instance();
    if (!gm) return ids;
    for (EquipInfo* e : gm->GetEquipInfo())
        if (e) ids.push_back(e->equipID);
    return ids;
}

Node* RacerDressing::MakeBody(Node* racer, int role, const std::vector<int>& equips) {
    RoleController& roles = RoleController::Instance();
    const int index = TemplateIndex(role, roles.RoleCount());
    if (index < 0) {
        Log::Error("the race has no role model for its racers");
        return nullptr;
    }
    if (index != role) Log::Info("race role {} has no template, template 0 stands in", role);
    // The copy is made under an inactive holder, so that the runner's parts are
    // taken off before any of them wakes (the runner's controller would take
    // the touches and the run's sensors would look for run items).
    Node* holder = Node::Create("Body", racer);
    holder->SetActive(false);
    Node* body = Instantiate(roles.GetRoleModel(index), holder);
    if (auto* runner = body->GetComponent<PlayerController>()) Engine::Current().DestroyImmediate(runner);
    for (const char* part : {"MagnetCollision", "GoldRotation", "ObstacleMove", "InvincibleEffect", "DoubleEffect"})
        if (Node* n = body->FindChild(part)) Engine::Current().DestroyImmediate(n);
    holder->SetActive(true);
    // Dressed once awake: the clothes find the skeleton's bones among the active nodes.
    EquipController& equip = EquipController::Instance();
    for (int id : equips) equip.EquipSingle(body, id);
    return body;
}
