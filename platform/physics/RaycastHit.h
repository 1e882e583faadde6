#pragma once
// RaycastHit: what a ray or line test found — the point, the surface normal
// there, the distance along the ray and the collider. The collider pointer is
// good for the calling frame only.
#include <glm/glm.hpp>

namespace engine {

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace engine
