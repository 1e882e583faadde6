/*
 * Animates a pet by blending an idle and a hopping pose. Update measures how fast the node moved
 * since the last frame, eases `following_` towards 0 or 1, and weights each offset, turn and scale
 * of body and head by it.
 */
#include "growth/PetMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

using namespace engine;

void PetMotion::Start() {
    lastPosition_ = GetNode()->Position();
    started_ = true;
}

void PetMotion::Update() {
    const float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;
    const glm::vec3 now = GetNode()->Position();
    const float speed = started_ ? glm::length(now - lastPosition_) / dt : 0.0f;
    lastPosition_ = now;
    // Eased over about a quarter second, so a single still frame does not stop a hop.
    const float target = speed > 0.5f ? 1.0f : 0.0f;
    // The cap at 1 keeps a frame longer than a quarter second from overshooting the target.
    following_ += (target - following_) * std::min(1.0f, dt * 4.0f);
    phase_ += dt * (2.5f + (hopRate - 2.5f) * following_);

    if (Node* b = body.Get()) {
        const float bob = 0.012f * std::sin(phase_);
        const float hop = hopHeight * std::fabs(std::sin(phase_));
        b->SetLocalPosition(glm::vec3(0.0f, bob * (1.0f - following_) + hop * following_, 0.0f));
        const float breathe = 1.0f + 0.03f * std::sin(phase_ * 1.3f) * (1.0f - following_);
        // Squashed as it lands, stretched in the air.
        const float stretch = 1.0f + 0.08f * following_ * (std::fabs(std::sin(phase_)) - 0.5f);
        // Width shrinks by the root of the stretch, so the volume stays the same while height runs
        // from 0.96 to 1.04.
        b->SetLocalScale(glm::vec3(breathe / std::sqrt(stretch), breathe * stretch, breathe / std::sqrt(stretch)));
        b->SetLocalEulerAngles(glm::vec3(12.0f * following_, 0.0f, 0.0f));
    }
    if (Node* h = head.Get())
        h->SetLocalEulerAngles(glm::vec3(0.0f, 20.0f * std::sin(phase_ * 0.4f) * (1.0f - following_), 0.0f));
}
