#pragma once
// ItemInvincible: the shield pickup (a blue bubble): a time-limited shield that absorbs one hit. Pooled by
// the level generator.
#include "run/items/PowerUpItem.h"

class ItemInvincible : public PowerUpItem {
    RUNNER_FIELDS_WITH_BASE(PowerUpItem);

  public:
    const char* TypeName() const override { return "ItemInvincible"; }
    ItemClipID Clip() const override { return ItemClipID::ClipInvincible; }
    void Apply(PlayerController& runner, float duration) override;
};
