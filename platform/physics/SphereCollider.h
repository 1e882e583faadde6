#pragma once
// SphereCollider: a sphere around the collider's centre; its radius scales by
// the largest of the node's scale components. Owned by its node.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    RUNNER_FIELDS_WITH_BASE(Collider, radius_);

  public:
    const char* TypeName() const override { return "SphereCollider"; }
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    WorldShape ComputeWorldShape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
