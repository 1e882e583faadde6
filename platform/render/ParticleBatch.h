#pragma once
// ParticleBatch: the particles of one emitter, ready to draw as camera-facing
// quads. The particle simulation owns and refills it; the renderer reads it
// during RenderView. Drawn in the transparent pass, sorted with the transparent
// meshes by `center`.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderHandles.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};  // world space, the quad's centre
    float size = 1.0f;         // edge length, world units
    glm::vec4 color{1.0f};     // RGBA, multiplies the texture
    float rotation = 0.0f;     // radians, about the view direction
};

enum class ParticleBlend : uint8_t { Alpha, Additive, Premultiplied };

struct ParticleBatch {
    std::vector<Particle> particles;
    TextureHandle texture;  // none: solid squares
    ParticleBlend blend = ParticleBlend::Alpha;
    int layer = 0;
    int renderQueue = 3000;
    glm::vec3 center{0.0f};  // for back-to-front sorting against other transparent draws
    bool bend = false;       // follow the world bend like track geometry
};

}  // namespace engine
