#pragma once
// CapsuleCollider: a capsule around the collider's centre along one of its
// node's axes (direction 0 = x, 1 = y, 2 = z); `height` is the whole length,
// end caps included, and is taken as at least twice the radius. The radius
// scales by the larger of the two other scale components, the height by the
// scale along the axis. Owned by its node.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    RUNNER_FIELDS_WITH_BASE(Collider, radius_, height_, direction_);

  public:
    const char* TypeName() const override { return "CapsuleCollider"; }
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    // 0, 1 or 2; other values are ignored.
    void SetDirection(int axis);
    WorldShape ComputeWorldShape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
