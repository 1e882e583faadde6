#pragma once
// Light: the scene's directional light, shining along its node's forward axis
// with a colour and an intensity. While enabled it is listed with the render
// system, which lights the frame with the first enabled one; the ambient colour
// and fog come from the active scene's settings. Owned by its node.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace engine {

class Light : public Component {
    RUNNER_FIELDS(color_, intensity_);

  public:
    const char* TypeName() const override { return "Light"; }

    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    // The direction the light travels, world space.
    glm::vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec4 color_{1.0f, 0.96f, 0.84f, 1.0f};
    float intensity_ = 1.0f;
};

}  // namespace engine
