#pragma once
// BoxCollider: a box of `size` around the collider's centre, in its node's
// space (rotated and scaled with the node). Owned by its node.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    RUNNER_FIELDS_WITH_BASE(Collider, size_);

  public:
    const char* TypeName() const override { return "BoxCollider"; }
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);
    WorldShape ComputeWorldShape() const override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
