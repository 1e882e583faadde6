/*
 * Refreshes a food stall from the game manager's tables and spends a level-up click either on the
 * upgrade or on the shop offer.
 */
#include "park/FoodBuildingItem.h"

#include "core/GameManager.h"

void FoodBuildingItem::RefreshFoodBuilding(int level) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Level 0 is not built yet, so no model is requested.
    RefreshBuilding(level, gm->GetFoodBuildingInfo(level),
                    level >= 1 ? gm->GetFoodBuildingModel(buildingIndex, level) : nullptr);
    RefreshFoodBuildingPrice();
}

void FoodBuildingItem::RefreshFoodBuildingPrice() {
    RefreshPrice(true);
}

void FoodBuildingItem::OnFoodBuildingLevelUp() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !info) return;  // level 5, or a short table: no step to take
    if (gm->TotalGold() >= info->goldCost && gm->TotalBrick() >= info->brickCost) {
        PlayEffect("_Food" + std::to_string(buildingIndex));
        gm->PlaySound(AudioID::BuildingLevelUp);
        gm->FoodBuildingLevelUp(buildingIndex);
    } else {
        // True means gold is short, even if bricks are too; false means only bricks are missing.
        gm->OfferShopForBuilding(gm->TotalGold() < info->goldCost);
    }
}
