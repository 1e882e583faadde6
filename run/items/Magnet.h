#pragma once
// Magnet: on the runner's "MagnetCollision" trigger, which the runner shows
// while the magnet power-up runs. Coins and score tokens that enter it and are
// not behind the runner are pulled toward it; the runner's own trigger then
// takes them. Nothing else is attracted.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PlayerController;

class Magnet : public engine::Component {
  public:
    const char* TypeName() const override { return "Magnet"; }
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

  private:
    engine::Ref<PlayerController> owner_;
};
