#pragma once
// FunBuildingItem: a fun building of a park (a ride whose levels raise the
// score coefficient): its index in the record's fun level list, the row of its
// current level, the price panel and the level-up button. Owned by its node under
// the park model; the park controller refreshes it after every level-up.
#include "park/PlaygroundBuildingItem.h"

class FunBuildingItem : public PlaygroundBuildingItem {
    RUNNER_FIELDS_WITH_BASE(PlaygroundBuildingItem, buildingIndex);

  public:
    const char* TypeName() const override { return "FunBuildingItem"; }

    int buildingIndex = 0;

    // Level, row, price and, from level 1, the level's model of the current park.
    void RefreshFunBuilding(int level);
    void RefreshFunBuildingPrice();
    // The level-up button: with gold and bricks enough, the build effect, the
    // sound and the level-up; else the message box that leads to the shop.
    void OnFunBuildingLevelUp();

  protected:
    void OnLevelUpClicked() override { OnFunBuildingLevelUp(); }
};
