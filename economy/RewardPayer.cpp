/*
 * Credits a batch of rewards to the user's record, saves once, then raises the change events. Each
 * id range selects a total or a list to add to. Saving and notifying wait until the whole batch is
 * added, so listeners see the final totals and several gold rewards raise one gold event.
 */
#include "economy/RewardPayer.h"

#include "core/GameManager.h"
#include "data/UserController.h"
#include "platform/core/Log.h"

void RewardPayer::Pay(const std::vector<Reward>& rewards) {
    if (rewards.empty()) return;
    UserController& users = UserController::Instance();
    UserInfo& info = users.userInfo;
    bool gold = false, diamond = false, brick = false, any = false;
    for (const Reward& r : rewards) {
        if (r.id == 0) {
            info.totalGold = UserController::SaturatingAdd(info.totalGold, r.count, "gold");
            gold = any = true;
        } else if (r.id == 1) {
            info.totalDiamond = UserController::SaturatingAdd(info.totalDiamond, r.count, "diamonds");
            diamond = any = true;
        } else if (r.id == 2) {
            info.totalBrick = UserController::SaturatingAdd(info.totalBrick, r.count, "bricks");
            brick = any = true;
        } else if (r.id >= 3 && r.id <= 7) {
            users.GetTotalSkillClip(r.id - 3);  // grows the list to hold the entry
            // The reference is taken after the call above, because growing the list could move its
            // elements and leave an earlier reference dangling.
            int& e = info.totalSkillClip[static_cast<size_t>(r.id - 3)];
            e = UserController::SaturatingAdd(e, r.count, "skill fragments");
            any = true;
        } else if (r.id >= 8 && r.id <= 11) {
            users.GetTotalPropCount(r.id - 8);
            // The id less the start of its range is the index: id 9 is prop 1, and likewise id 105
            // is pet 5.
            int& e = info.totalPropsCount[static_cast<size_t>(r.id - 8)];
            e = UserController::SaturatingAdd(e, r.count, "props");
            any = true;
        } else if (r.id >= 100 && r.id <= 111) {
            users.GetTotalPetClip(r.id - 100);
            int& e = info.totalPetClip[static_cast<size_t>(r.id - 100)];
            e = UserController::SaturatingAdd(e, r.count, "pet fragments");
            any = true;
        } else {
            engine::Log::Warning("reward id {} is not a reward: ignored", r.id);
        }
    }
    // A batch of nothing but unknown ids changes nothing, so it is neither saved nor announced. In
    // a mixed batch the known ones are still paid.
    if (!any) return;
    users.SaveUserRecord();
    if (GameManager* gm = GameManager::Instance()) {
        if (gold) gm->onGoldChanged.Raise();
        if (diamond) gm->onDiamondChanged.Raise();
        if (brick) gm->onBrickChanged.Raise();
    }
}
