/*
 * Reduces radius, height, axis and node transform to a world segment with a radius; the setters
 * pass changes on through ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) return;
    direction_ = axis;
    ShapeChanged();
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Node* n = GetNode();
    // A directly written field bypasses SetDirection's check, so a bad axis falls back to y here.
    const int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    const glm::vec3 s = AxisScale();
    const float radius = std::abs(radius_) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Radius 0.5 and height 2 at scale 1 give 0.5; a height under 1 gives 0, a sphere.
    const float half = std::max(0.0f, 0.5f * std::abs(height_) * s[axis] - radius);
    glm::vec3 local(0.0f);
    local[axis] = 1.0f;
    const glm::vec3 along = n->Rotation() * local * half;
    const glm::vec3 c = n->TransformPoint(Center());
    return WorldShape::Capsule(c - along, c + along, radius);
}

}  // namespace engine
