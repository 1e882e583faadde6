/*
 * Builds the world box from the node's transform, with 0.5 * size * axis scale as its
 * half-extents.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Node.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Node* n = GetNode();
    return WorldShape::Box(n->TransformPoint(Center()), n->Rotation(), 0.5f * size_ * AxisScale());
}

}  // namespace engine
