#pragma once
// GoldRotation: marks the trigger child of the runner that reaches ahead of it
// along the track; coins and score tokens that enter it start their spin. The
// runner finds it among its children and keeps it on during a run.
#include "platform/core/Component.h"

class GoldRotation : public engine::Component {
  public:
    const char* TypeName() const override { return "GoldRotation"; }
    void OnTriggerEnter(engine::Collider* other) override;
};
