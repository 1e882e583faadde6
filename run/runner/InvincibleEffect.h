#pragma once
// InvincibleEffect: the shield around the runner while it is invincible. It sits
// on a child of the character model, which the runner shows and hides; it spins
// while either kind of invincibility runs, and in the last half second of a
// timed shield it shrinks away. In the race mode the racer drives its own.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class PlayerController;

class InvincibleEffect : public engine::Component {
    RUNNER_FIELDS(rotationWorld);

  public:
    const char* TypeName() const override { return "InvincibleEffect"; }

    float rotationWorld = 360.0f;  // spin speed, degrees per second

    // Back to full size (a new shield).
    void StartInvincible();
    void Start() override;
    void Update() override;

  private:
    engine::Ref<PlayerController> runner_;
};
