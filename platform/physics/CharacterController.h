#pragma once
// CharacterController: an upright capsule that game code moves by a
// displacement. Move sweeps the capsule along the displacement against solid
// colliders, stops at the first surface and slides along it (a few times per
// call), so nothing is passed through however fast it goes; it reports which
// parts touched (sides, above, below) and is grounded after a move that
// touched below. Triggers the path crosses are reported at once, even when the
// capsule ends beyond them. The capsule is the controller's collider: other
// triggers see it, and it blocks other controllers; it is never a trigger
// itself, whatever its trigger flag says.
//
// The capsule stands along world up whatever the node's rotation; its centre is
// a point in the node's space; radius and height scale with the node (radius by
// the larger horizontal scale). The skin is a thin shell around the capsule
// that counts as part of it: the surface rests on others at the skin's outer
// edge. The height is never less than twice the radius. Owned by its node.
#include <cstdint>

#include "platform/physics/Collider.h"

namespace engine {

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool Any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

class CharacterController : public Collider {
    RUNNER_FIELDS_WITH_BASE(Collider, radius_, height_, skinWidth_);

  public:
    const char* TypeName() const override { return "CharacterController"; }

    // Moves by `motion` (world units), sliding along what it meets.
    CollisionFlags Move(const glm::vec3& motion);

    // The last Move touched something below.
    bool IsGrounded() const { return grounded_; }
    CollisionFlags Flags() const { return flags_; }

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // At least twice the radius.
    float Height() const;
    void SetHeight(float height);
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float skin);

    WorldShape ComputeWorldShape() const override;
    CharacterController* AsController() override { return this; }

  private:
    friend class PhysicsWorld;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float skinWidth_ = 0.08f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace engine
