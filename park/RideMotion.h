#pragma once
// RideMotion: makes a ride's moving part move — a carousel or a wheel turning
// about `axis`, a swing or a boat rocking about it — in the rides' cycle: a rest
// of 3 or 4 s, a run-up, 10 to 19 s of riding, a slow-down, and again. Owned by
// the moving part's node inside a building's level model.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class RideMotion : public engine::Component {
    RUNNER_FIELDS(axis, speed, swing);

  public:
    const char* TypeName() const override { return "RideMotion"; }

    // Local axis of the motion.
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    // Degrees a second when turning; with swing, the swing's amplitude in degrees.
    float speed = 40.0f;
    // Rock back and forth instead of turning.
    bool swing = false;

    void Start() override;
    void Update() override;

  private:
    void NextPhase();
    glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
    int phase_ = 0;  // 0 rest, 1 run-up, 2 riding, 3 slow-down
    float left_ = 0.0f;
    float power_ = 0.0f;  // 0..1 of full speed
    float angle_ = 0.0f;
    float clock_ = 0.0f;
};
