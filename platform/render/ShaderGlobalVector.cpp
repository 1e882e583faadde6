/*
 * Pushes the stored vector to the render system on enabling; while disabled, SetValue only stores
 * it for the next enable.
 */
#include "platform/render/ShaderGlobalVector.h"

#include "platform/render/RenderSystem.h"

namespace engine {

void ShaderGlobalVector::SetValue(const glm::vec4& value) {
    value_ = value;
    if (IsActiveAndEnabled()) RenderSystem::Instance().SetGlobalVector(name_, value_);
}

void ShaderGlobalVector::OnEnable() {
    RenderSystem::Instance().SetGlobalVector(name_, value_);
}

}  // namespace engine
