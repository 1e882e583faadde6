#pragma once
// ItemDoubleGold: the double-gold pickup (a gold x2 badge): coins count twice while it runs. Pooled by the
// level generator.
#include "run/items/PowerUpItem.h"

class ItemDoubleGold : public PowerUpItem {
    RUNNER_FIELDS_WITH_BASE(PowerUpItem);

  public:
    const char* TypeName() const override { return "ItemDoubleGold"; }
    ItemClipID Clip() const override { return ItemClipID::ClipDoubleGold; }
    void Apply(PlayerController& runner, float duration) override;
};
