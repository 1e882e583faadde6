#pragma once
// ItemDoubleScore: the double-score pickup (a violet x2 badge): score tokens count twice while it runs.
// Pooled by the level generator.
#include "run/items/PowerUpItem.h"

class ItemDoubleScore : public PowerUpItem {
    RUNNER_FIELDS_WITH_BASE(PowerUpItem);

  public:
    const char* TypeName() const override { return "ItemDoubleScore"; }
    ItemClipID Clip() const override { return ItemClipID::ClipDoubleScore; }
    void Apply(PlayerController& runner, float duration) override;
};
