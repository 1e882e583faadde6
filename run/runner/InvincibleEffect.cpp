/*
 * Each frame reads the invincibility of the runner above it in the tree to spin and shrink its
 * node.
 */
#include "run/runner/InvincibleEffect.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void InvincibleEffect::StartInvincible() {
    GetNode()->SetLocalScale(glm::vec3(1.0f));
}

void InvincibleEffect::Start() {
    // The runner that wears the shield. (A racer's shield is left to the racer.)
    runner_ = GetNode()->GetComponentInParent<PlayerController>();
}

void InvincibleEffect::Update() {
    PlayerController* runner = runner_.Get();
    if (!runner) return;
    const float dt = Time::DeltaTime();
    Node* node = GetNode();
    // Distance is tested first, so a timed shield ending meanwhile does not shrink.
    if (runner->IsDistanceInvincible()) {
        node->Rotate(glm::vec3(0.0f, rotationWorld * dt, 0.0f), true);
    } else if (runner->TimeInvincible > 0.0f) {
        node->Rotate(glm::vec3(0.0f, rotationWorld * dt, 0.0f), true);
        // Compounds per frame: 0.4 s left scales by 0.8, then 0.3 s by 0.6, giving 0.48.
        if (runner->TimeInvincible < 0.5f)
            node->SetLocalScale(node->LocalScale() * (runner->TimeInvincible * 2.0f));
    }
}
