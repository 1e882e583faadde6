#pragma once
// Obstacle: the front of an obstacle. Running into it costs `decreaseLife` life,
// unless the runner rolls under one that allows it (`needRoll`) or is
// invincible: the start-of-run distance invincibility sweeps any number of
// obstacles away, a shield pickup absorbs exactly one hit and is gone. Every
// frontal hit shakes the camera. Pooled by the level generator; its side
// colliders carry ObstacleTouch.
#include "run/items/Item.h"

class Obstacle : public Item {
    RUNNER_FIELDS_WITH_BASE(Item, decreaseLife, needRoll, effectHit);

  public:
    const char* TypeName() const override { return "Obstacle"; }
    void ItemGet() override;
    const engine::Template* HitEffect() const override { return effectHit.Get(); }
    void HitObstacle();

    int decreaseLife = 1;
    bool needRoll = false;
    // Sparks at the runner when it hits (optional).
    engine::AssetRef<engine::Template> effectHit;
};
