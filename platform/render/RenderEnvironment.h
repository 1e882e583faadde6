#pragma once
// RenderEnvironment: the lighting of the frame — one directional light, the
// ambient colour and optional linear fog. Set on the renderer by the light
// component (or the scene's settings) and used until changed.
#include <glm/glm.hpp>

namespace engine {

struct DirectionalLight {
    // The direction the light travels (from the light into the scene), world space.
    glm::vec3 direction{0.3f, -1.0f, 0.5f};
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    bool enabled = true;
};

struct LinearFog {
    bool enabled = false;
    glm::vec3 color{0.5f, 0.6f, 0.7f};
    float start = 0.0f;  // world distance from the camera where fog begins
    float end = 300.0f;  // where it is complete
};

struct RenderEnvironment {
    DirectionalLight light;
    glm::vec3 ambient{0.4f};
    LinearFog fog;
};

}  // namespace engine
