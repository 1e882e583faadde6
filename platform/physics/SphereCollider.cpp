/*
 * Builds a world-space sphere from the node's transform and reports each radius change.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Node* n = GetNode();
    const glm::vec3 s = AxisScale();
    // Radius -0.5 with axis scales 1, 3, 2 gives 0.5 * 3 = 1.5.
    return WorldShape::Sphere(n->TransformPoint(Center()), std::abs(radius_) * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
