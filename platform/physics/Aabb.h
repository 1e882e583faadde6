#pragma once
// Aabb: an axis-aligned box in world space, the coarse bounds of a collider that
// the broad phase sorts and the queries test first. Plain value.
#include <glm/glm.hpp>
#include <utility>

namespace engine {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Aabb Expanded(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
    Aabb Translated(const glm::vec3& d) const { return {min + d, max + d}; }
    // The box that holds both.
    Aabb Merged(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
    // Entry distance of a ray (unit or not) along `dir` within [0, maxT]; false when it misses.
    bool RayHits(const glm::vec3& origin, const glm::vec3& invDir, float maxT) const {
        float t0 = 0.0f, t1 = maxT;
        for (int i = 0; i < 3; ++i) {
            float a = (min[i] - origin[i]) * invDir[i];
            float b = (max[i] - origin[i]) * invDir[i];
            if (a > b) std::swap(a, b);
            // NaN from 0 * inf (a ray parallel to a face, lying on it) keeps the interval.
            if (a > t0) t0 = a;
            if (b < t1) t1 = b;
            if (t0 > t1) return false;
        }
        return true;
    }
};

}  // namespace engine
