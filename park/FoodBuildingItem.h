#pragma once
// FoodBuildingItem: a food building of a park (a stall whose levels raise the
// gold coefficient): its index in the record's food level list, the row of its
// current level, the price panel and the level-up button. Owned by its node under
// the park model; the park controller refreshes it after every level-up.
#include "park/PlaygroundBuildingItem.h"

class FoodBuildingItem : public PlaygroundBuildingItem {
    RUNNER_FIELDS_WITH_BASE(PlaygroundBuildingItem, buildingIndex);

  public:
    const char* TypeName() const override { return "FoodBuildingItem"; }

    int buildingIndex = 0;

    // Level, row, price and, from level 1, the level's model of the current park.
    void RefreshFoodBuilding(int level);
    void RefreshFoodBuildingPrice();
    // The level-up button: with gold and bricks enough, the build effect, the
    // sound and the level-up; else the message box that leads to the shop.
    void OnFoodBuildingLevelUp();

  protected:
    void OnLevelUpClicked() override { OnFoodBuildingLevelUp(); }
};
