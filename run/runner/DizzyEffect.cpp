#include "run/runner/DizzyEffect.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

using namespace engine;

void DizzyEffect::StartDizzy(float time) {
    dizzyTime = time;
    GetNode()->SetLocalScale(glm::vec3(1.0f));
}

void DizzyEffect::Update() {
    if (dizzyTime <= 0.0f) return;
    const float dt = Time::DeltaTime();
    dizzyTime -= dt;
    Node* node = GetNode();
    node->Rotate(glm::vec3(0.0f, rotationWorld * dt, 0.0f), true);
    // The shrink compounds frame by frame; it stops at nothing rather than turning
    // the stars inside out on the last frame.
    if (dizzyTime < 0.5f) node->SetLocalScale(node->LocalScale() * std::max(dizzyTime * 2.0f, 0.0f));
}
