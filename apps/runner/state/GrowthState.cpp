/*
 * Collects role, pet, equipment and power-up figures into one "growth" object, mostly through
 * GameManager, without which nothing is added. Equipment is asked for only once EquipController
 * has items; the autopilot's part depends on the pointer passed in.
 */
#include "apps/runner/state/GrowthState.h"

#include "core/GameManager.h"
#include "data/UserController.h"
#include "growth/EquipController.h"
#include "growth/PetController.h"
#include "run/autopilot/Autopilot.h"

void AddGrowthState(nlohmann::ordered_json& s, const Autopilot* pilot) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The order must follow ItemClipID, because the same index picks the name, the duration and
    // the clip count: k = 3 is reported as "magnet".
    static const char* const kinds[5] = {"doubleGold", "doubleScore", "invincible", "magnet", "fly"};
    nlohmann::ordered_json g;
    g["role"] = gm->CurRoleID();
    g["pet"] = gm->CurPetID();
    g["curEquipID"] = gm->CurEquipID();
    nlohmann::ordered_json worn = nlohmann::ordered_json::array();
    int owned = 0;
    // Before the equipment is loaded, "worn" stays an empty array and "owned" stays 0.
    if (EquipController::Instance().HasItems()) {
        for (EquipInfo* e : gm->GetEquipInfo())
            worn.push_back(e->equipID);
        for (const EquipInfo& e : EquipController::Instance().Items())
            owned += e.unlock ? 1 : 0;
    }
    g["worn"] = worn;
    g["owned"] = owned;
    nlohmann::ordered_json durations, clips, levels;
    for (int k = 0; k < 5; ++k) {
        const auto id = static_cast<ItemClipID>(k);
        durations[kinds[k]] = gm->GetSkillDuration(id);
        clips[kinds[k]] = gm->GetTotalSkillCount(k);
        const EquipInfo* e = EquipController::Instance().HasItems() ? gm->GetEquipInfo(id) : nullptr;
        // -1 means no equipment was found for this power-up, as opposed to a real level.
        levels[kinds[k]] = e ? e->CombinedLevel() : -1;
    }
    g["durations"] = durations;
    g["skillClips"] = clips;
    g["levels"] = levels;
    g["petsOwned"] = static_cast<int>(UserController::Instance().GetAllCurPetInfo().size());
    g["freeDrawTaken"] = PetController::Instance().IsFreeLotteryRewardReceived();
    if (pilot) {
        nlohmann::ordered_json seen;
        for (const auto& [name, seconds] : pilot->powerUpSeconds)
            seen[name] = seconds;
        g["pilotPowerUpSeconds"] = seen;
    }
    s["growth"] = g;
}
