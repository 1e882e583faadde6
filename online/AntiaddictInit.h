#pragma once
// AntiaddictInit: a scene component that starts the play-time limits for the
// logged-in user, 2 s after it starts (the login has set the user id and the
// channel has answered by then), with the channel's person type. Owned by its
// node in the scene that follows the login.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

class AntiaddictInit : public engine::Component {
  public:
    const char* TypeName() const override { return "AntiaddictInit"; }
    static constexpr float kDelaySeconds = 2.0f;
    void Start() override;

  private:
    engine::Routine InitLater();
};
