#pragma once
// PowerUpItem: the base of the timed power-up pickups (double gold, double
// score, shield, magnet, flight). Taken, it asks the manager how long its kind
// lasts (the worn equipment and the pet decide), starts the runner's timed state
// and the HUD's countdown bar, sounds `Item`, hides itself and plays its hit
// effect. A subclass names its kind and the runner operation.
#include "core/Enums.h"
#include "run/items/Item.h"

class PowerUpItem : public Item {
    RUNNER_FIELDS_WITH_BASE(Item, effectHit);

  public:
    void ItemGet() override;
    const engine::Template* HitEffect() const override { return effectHit.Get(); }
    // The power-up kind of this pickup.
    virtual ItemClipID Clip() const = 0;
    // Starts the runner's timed state for `duration` seconds.
    virtual void Apply(PlayerController& runner, float duration) = 0;

    engine::AssetRef<engine::Template> effectHit;
};
