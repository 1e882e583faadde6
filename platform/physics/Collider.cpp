/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destruction
 * unregisters it, and setters report changes while it is registered. Ray tests work from the shape
 * as computed at the call.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->Unregister(this);
    // Ignore pairs name this collider by address, so they must not outlive it; the engine may
    // already be gone here.
    if (ignoreCount_ > 0)
        if (Engine* e = Engine::CurrentOrNull())
            if (auto* w = e->FindSingleton<PhysicsWorld>()) w->ForgetIgnores(this);
}

void Collider::OnEnable() {
    Engine::Current().Singleton<PhysicsWorld>().Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Collider::OnDestroy() {
    if (ignoreCount_ > 0)
        if (auto* w = Engine::Current().FindSingleton<PhysicsWorld>()) w->ForgetIgnores(this);
}

void Collider::ShapeChanged() {
    // Without a world there is nobody to tell, and the setter's stored value is enough.
    if (world_) world_->ShapeChanged(this);
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

glm::vec3 Collider::AxisScale() const {
    const glm::mat4& m = GetNode()->LocalToWorld();
    // Column lengths drop the sign, so a mirrored scale of -2 counts as 2.
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

int Collider::Layer() const {
    const int layer = GetNode() ? GetNode()->Layer() : 0;
    return layer >= 0 && layer < 32 ? layer : 0;
}

bool Collider::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                       float maxDistance) const {
    if (!IsActiveAndEnabled()) return false;
    const float len = glm::length(direction);
    if (!(len > 0.0f)) return false;
    // Normalised so that maxDistance is in world units: direction (0, 0, 10) with limit 5 reaches
    // 5 units, not 50.
    const glm::vec3 dir = direction / len;
    float distance;
    glm::vec3 normal;
    if (!ComputeWorldShape().Raycast(origin, dir, maxDistance, distance, normal)) return false;
    hit.point = origin + dir * distance;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

}  // namespace engine
