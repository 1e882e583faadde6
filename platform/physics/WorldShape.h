#pragma once
// WorldShape: a collider's shape placed in the world, in one of two forms — an
// oriented box, or a capsule: a core segment swept by a radius (a sphere is a
// capsule whose segment has no length). It carries the geometric tests the
// physics world runs: bounds, ray casts, overlap, core distance, and contact
// under translation. A plain value, made by the colliders from their node's
// transform and kept by the physics world.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Aabb.h"

namespace engine {

// The closest points of two shapes' cores (the box itself, or the capsule's segment).
struct Separation {
    float distance = 0.0f;       // between the cores; the radii are not subtracted
    glm::vec3 normal{0.0f};      // unit, from the other shape toward this one; zero when the cores meet
    glm::vec3 pointSelf{0.0f};   // on this shape's core
    glm::vec3 pointOther{0.0f};  // on the other shape's core
};

class WorldShape {
  public:
    enum class Kind : uint8_t { Box, Capsule };

    WorldShape() = default;
    static WorldShape Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
    static WorldShape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);
    static WorldShape Sphere(const glm::vec3& center, float radius) {
        return Capsule(center, center, radius);
    }

    Kind GetKind() const { return kind_; }
    bool IsBox() const { return kind_ == Kind::Box; }
    // Box: its centre; capsule: the middle of its segment.
    glm::vec3 Center() const { return IsBox() ? center_ : 0.5f * (a_ + b_); }
    const glm::mat3& Axes() const { return axes_; }  // box: unit axes as columns
    const glm::vec3& HalfExtents() const { return half_; }
    const glm::vec3& SegmentA() const { return a_; }
    const glm::vec3& SegmentB() const { return b_; }
    float Radius() const { return radius_; }  // 0 for a box

    Aabb Bounds() const;
    WorldShape Translated(const glm::vec3& d) const;

    // A ray from `origin` along the unit `dir`: the nearest entry within
    // [0, maxDistance], with the outward surface normal there. A ray that starts
    // inside the shape reports nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
                 glm::vec3& normal) const;

    // True when the two shapes overlap or touch.
    bool Overlaps(const WorldShape& other) const;

    // The closest points of the cores. Not defined between two boxes (false).
    bool CoreDistance(const WorldShape& other, Separation& out) const;

    // This shape moving by t * motion, t in [0, 1], against `other` at rest: the
    // first t at which their surfaces meet while approaching, with the contact
    // normal (unit, from `other` toward this shape). A contact already present at
    // t = 0 counts only if the motion goes further in; the cores passing through
    // each other (deep overlap) blocks nothing, so a shape caught inside can leave.
    // The stop lies a hair before the touch (see kContactGap). Not between two boxes.
    bool FirstContact(const WorldShape& other, const glm::vec3& motion, float& t, glm::vec3& normal) const;

    // True when this shape, moving by t * motion for some t in [0, 1], overlaps
    // or touches `other` at rest: no thin shape is passed over between the ends.
    bool TouchesDuring(const WorldShape& other, const glm::vec3& motion) const;

    // Surface distance a contact stops at, and the distance within which two
    // surfaces count as touching. Both are far below anything visible and well
    // above float error near the origin of a test. The slack between them is
    // kept narrow because a shape resting on one box and sliding onto the next
    // at the same height meets that box's edge within it, and the edge's tilted
    // normal lifts the slide in proportion to its square root.
    static constexpr float kContactGap = 5e-5f;
    static constexpr float kContactBand = kContactGap + 5e-6f;

  private:
    Kind kind_ = Kind::Capsule;
    glm::vec3 center_{0.0f};
    glm::mat3 axes_{1.0f};
    glm::vec3 half_{0.0f};
    glm::vec3 a_{0.0f}, b_{0.0f};
    float radius_ = 0.0f;
};

}  // namespace engine
