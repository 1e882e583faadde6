#pragma once
// DizzyEffect: the stars that circle over the runner's head after a side bump.
// It sits on a child of the character model, which the runner shows and hides;
// while its time runs the stars spin about the world's up axis and, in their
// last half second, shrink away.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class DizzyEffect : public engine::Component {
    RUNNER_FIELDS(rotationWorld);

  public:
    const char* TypeName() const override { return "DizzyEffect"; }

    float dizzyTime = 0.0f;        // seconds of stars left
    float rotationWorld = 360.0f;  // spin speed, degrees per second

    // Shows the stars at full size for `time` seconds.
    void StartDizzy(float time);
    void Update() override;
};
