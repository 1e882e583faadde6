#pragma once
// BoneTransform: the local pose of one animated node (position, rotation,
// scale), as clips produce it and the animator blends and writes it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct BoneTransform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// a at t = 0, b at t = 1: positions and scales linearly, rotations by the shortest
// spherical path.
inline BoneTransform BlendBones(const BoneTransform& a, const BoneTransform& b, float t) {
    BoneTransform r;
    r.position = glm::mix(a.position, b.position, t);
    r.rotation = glm::slerp(a.rotation, b.rotation, t);
    r.scale = glm::mix(a.scale, b.scale, t);
    return r;
}

}  // namespace engine
