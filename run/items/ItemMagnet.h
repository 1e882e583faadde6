#pragma once
// ItemMagnet: the magnet pickup (a red and silver horseshoe): coins and score tokens ahead are pulled in
// while it runs. Pooled by the level generator.
#include "run/items/PowerUpItem.h"

class ItemMagnet : public PowerUpItem {
    RUNNER_FIELDS_WITH_BASE(PowerUpItem);

  public:
    const char* TypeName() const override { return "ItemMagnet"; }
    ItemClipID Clip() const override { return ItemClipID::ClipMagnet; }
    void Apply(PlayerController& runner, float duration) override;
};
