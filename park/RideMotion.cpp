/*
 * Rotates a node through a repeating four-phase cycle without an animator. Update counts the phase
 * down, derives a power from 0 to 1, and turns that into an angle applied on top of the rotation
 * saved by Start. The axis must not be zero, as it is normalized each frame.
 */
#include "park/RideMotion.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

using namespace engine;

void RideMotion::Start() {
    rest_ = GetNode()->LocalRotation();
    // Rides start at different moments of their cycle.
    phase_ = Random::Range(0, 4);
    left_ = Random::Range(0.0f, 3.0f);
    power_ = phase_ == 2 ? 1.0f : 0.0f;
}

void RideMotion::NextPhase() {
    phase_ = (phase_ + 1) % 4;
    switch (phase_) {
        case 0:
            left_ = static_cast<float>(Random::Range(3, 5));
            break;
        case 2:
            left_ = static_cast<float>(Random::Range(10, 20));
            break;
        default:
            left_ = 1.5f;  // run-up and slow-down
            break;
    }
}

void RideMotion::Update() {
    const float dt = Time::DeltaTime();
    left_ -= dt;
    if (left_ <= 0.0f) NextPhase();
    // The ramp takes the phase's own 1.5 s, so full power is reached as riding begins.
    if (phase_ == 1) power_ = std::min(1.0f, power_ + dt / 1.5f);
    if (phase_ == 3) power_ = std::max(0.0f, power_ - dt / 1.5f);
    if (phase_ == 2) power_ = 1.0f;
    if (phase_ == 0) power_ = 0.0f;
    const glm::vec3 a = glm::normalize(axis);
    if (swing) {
        clock_ += dt * power_;
        // Power scales both the amplitude and the clock, so a swing settles at its rest angle.
        angle_ = speed * power_ * std::sin(clock_ * 2.2f);
    } else {
        // Wrapping keeps the angle small over long running.
        angle_ = std::fmod(angle_ + speed * power_ * dt, 360.0f);
    }
    GetNode()->SetLocalRotation(rest_ * glm::angleAxis(glm::radians(angle_), a));
}
