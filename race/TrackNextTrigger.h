#pragma once
// TrackNextTrigger: the trigger a few units into every track section. When
// the player's racer runs into it (a collider tagged "Player" below a
// RacePlayer whose isPlayer is set), the section before this one lies behind
// the camera, and the track builder recycles the section nearest the start to
// the front (random mode only; on a laid-out race track nothing moves).
// Recorded racers never recycle sections. On the section template's trigger
// child.
#include "platform/core/Component.h"

class TrackNextTrigger : public engine::Component {
  public:
    const char* TypeName() const override { return "TrackNextTrigger"; }
    void OnTriggerEnter(engine::Collider* other) override;
};
