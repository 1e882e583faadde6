#pragma once
// ItemFly: the flight pickup (a pair of wings): the runner rides a cloud over the track while it runs, where
// the high coins show. Pooled by the level generator.
#include "run/items/PowerUpItem.h"

class ItemFly : public PowerUpItem {
    RUNNER_FIELDS_WITH_BASE(PowerUpItem);

  public:
    const char* TypeName() const override { return "ItemFly"; }
    ItemClipID Clip() const override { return ItemClipID::ClipFly; }
    void Apply(PlayerController& runner, float duration) override;
};
