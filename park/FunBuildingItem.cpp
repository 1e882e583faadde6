#include "park/FunBuildingItem.h"

#include "core/GameManager.h"

void FunBuildingItem::RefreshFunBuilding(int level) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    RefreshBuilding(level, gm->GetFunBuildingInfo(level),
                    level >= 1 ? gm->GetFunBuildingModel(buildingIndex, level) : nullptr);
    RefreshFunBuildingPrice();
}

void FunBuildingItem::RefreshFunBuildingPrice() {
    RefreshPrice(false);
}

void FunBuildingItem::OnFunBuildingLevelUp() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !info) return;  // level 5, or a short table: no step to take
    if (gm->TotalGold() >= info->goldCost && gm->TotalBrick() >= info->brickCost) {
        // The drop tower (building 2) plays its own effect before and after it stands.
        std::string effect = "_Fun" + std::to_string(buildingIndex);
        if (buildingIndex == 2) effect = buildingLevel == 0 ? "_Fun2_Down" : "_Fun2_Up";
        PlayEffect(effect);
        gm->PlaySound(AudioID::BuildingLevelUp);
        gm->FunBuildingLevelUp(buildingIndex);
    } else {
        gm->OfferShopForBuilding(gm->TotalGold() < info->goldCost);
    }
}
