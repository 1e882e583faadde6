/*
 * Ties a swipe subscription to the component's enabled state and applies each update's horizontal
 * movement to the target.
 */
#include "growth/DragRotationPet.h"

#include "platform/core/Node.h"
#include "platform/input/Gesture.h"
#include "platform/input/GestureRecognizer.h"

using namespace engine;

void DragRotationPet::OnEnable() {
    token_ = GestureRecognizer::Instance().Subscribe(GestureEvent::SwipeUpdate, this,
                                                     [this](const Gesture& g) { OnSwipeUpdate(g); });
}

void DragRotationPet::OnDisable() {
    if (token_) GestureRecognizer::Instance().Unsubscribe(token_);
    // Zero means no subscription, so a second disable does not unsubscribe again.
    token_ = 0;
}

void DragRotationPet::OnSwipeUpdate(const Gesture& g) {
    if (Node* t = target.Get()) t->Rotate(glm::vec3(0.0f, -g.delta.x, 0.0f), true);
}
