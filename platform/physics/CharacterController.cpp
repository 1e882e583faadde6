/*
 * Hands movement to the physics world the controller is registered with, and computes the upright
 * capsule that stands for it there.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!World()) return CollisionFlags::None;  // disabled or inactive: stays put
    return World()->MoveController(*this, motion);
}

void CharacterController::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

float CharacterController::Height() const {
    // Checked again on reading, because the radius may have grown since SetHeight stored its
    // value.
    return std::max(height_, 2.0f * radius_);
}

void CharacterController::SetHeight(float height) {
    height_ = std::max(height, 2.0f * radius_);
    ShapeChanged();
}

void CharacterController::SetSkinWidth(float skin) {
    skinWidth_ = std::max(0.0f, skin);
    ShapeChanged();
}

WorldShape CharacterController::ComputeWorldShape() const {
    const Node* n = GetNode();
    const glm::vec3 s = AxisScale();
    const float radius = std::abs(radius_) * std::max(s.x, s.z);
    const float half = std::max(0.0f, 0.5f * Height() * s.y - radius);
    const glm::vec3 c = n->TransformPoint(Center());
    const glm::vec3 up(0.0f, half, 0.0f);
    // The skin is added unscaled, after half is worked out, so it thickens the capsule evenly: the
    // defaults at scale 1 give radius 0.58 and a total height of 2.16.
    return WorldShape::Capsule(c - up, c + up, radius + std::max(0.0f, skinWidth_));
}

}  // namespace engine
