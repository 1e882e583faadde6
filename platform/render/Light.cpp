/*
 * Registers itself with the render system by pointer on enable, so disabling takes it out again if
 * the system exists.
 */
#include "platform/render/Light.h"

#include "platform/core/Node.h"
#include "platform/render/RenderSystem.h"

namespace engine {

glm::vec3 Light::Direction() const {
    return GetNode()->Forward();
}

void Light::OnEnable() {
    RenderSystem::Instance().Add(this);
}

void Light::OnDisable() {
    if (RenderSystem* system = RenderSystem::Find()) system->Remove(this);
}

}  // namespace engine
