#pragma once
// DestroyEffect: on an effect template's root, removes its copy `time` seconds
// (game time) after the copy starts, when its particles have played out. Owned
// by its node.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflect.h"

class DestroyEffect : public engine::Component {
    RUNNER_FIELDS(time);

  public:
    const char* TypeName() const override { return "DestroyEffect"; }
    void Start() override;

    float time = 1.0f;  // seconds; set in the template's data

  private:
    engine::Routine DestroyLater();
};
