#pragma once
// ItemJump: the high-jump pickup (a green spring). Taken, it gives the runner a
// second jump in the air for `duration` seconds; it has no countdown bar.
// Pooled by the level generator.
#include "run/items/Item.h"

class ItemJump : public Item {
    RUNNER_FIELDS_WITH_BASE(Item, duration, effectHit);

  public:
    const char* TypeName() const override { return "ItemJump"; }
    void ItemGet() override;
    const engine::Template* HitEffect() const override { return effectHit.Get(); }

    float duration = 10.0f;
    engine::AssetRef<engine::Template> effectHit;
};
