#pragma once
// Collider: the base of the shape components (box, sphere, capsule, and the
// character controller's capsule). A collider has a centre in its node's local
// space, a trigger flag, and takes its layer from its node; its world shape
// follows the node's world position, rotation and lossy scale. It joins its
// engine's PhysicsWorld when enabled (OnEnable) and leaves it when disabled or
// deactivated (OnDisable), so a pooled object that is hidden and shown again
// can enter triggers again. Owned by its node.
//
// A trigger reports the start of every overlap with another collider through
// Component::OnTriggerEnter on the components of both nodes; solid colliders
// block character controllers and report nothing to each other.
//
// Fields written directly (by the template loader) take effect when the
// collider is next enabled; at run time use the setters.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldShape.h"

namespace engine {

class PhysicsWorld;
class CharacterController;

class Collider : public Component {
    RUNNER_FIELDS(center_, isTrigger_);

  public:
    ~Collider() override;
    const char* TypeName() const override { return "Collider"; }

    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The node's layer (0..31).
    int Layer() const;

    // The shape in world space as the node stands now.
    virtual WorldShape ComputeWorldShape() const = 0;
    Aabb Bounds() const { return ComputeWorldShape().Bounds(); }

    // A ray against this collider alone (enabled colliders only); `direction`
    // need not be unit length.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance) const;

    // Non-null for a character controller.
    virtual CharacterController* AsController() { return nullptr; }

    // True while registered with a physics world.
    bool IsRegistered() const { return slot_ >= 0; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A subclass calls this when a value its shape depends on has changed.
    void ShapeChanged();
    // How long the node's local unit axes are in the world (the lossy scale as
    // the node's world matrix has it, so a turned child of a stretched parent
    // is stretched along the right axes).
    glm::vec3 AxisScale() const;
    PhysicsWorld* World() const { return world_; }

  private:
    friend class PhysicsWorld;

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;

    PhysicsWorld* world_ = nullptr;  // set while registered
    int32_t slot_ = -1;
    int ignoreCount_ = 0;  // IgnoreCollision pairs naming this collider
};

}  // namespace engine
