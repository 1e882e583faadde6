#pragma once
// RectF: an axis-aligned rectangle in floating-point UI units — a layout
// rectangle in an element's own space, or a clip rectangle on the screen. A
// plain value.
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

struct RectF {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    static RectF FromMinMax(glm::vec2 lo, glm::vec2 hi) { return {lo, hi - lo}; }

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    bool Empty() const { return size.x <= 0.0f || size.y <= 0.0f; }
    // Edges count as inside, so a point on the border of two touching rectangles
    // hits both; the topmost one wins the raycast anyway.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    // The overlap of two rectangles; empty (zero size) when they do not overlap.
    RectF Intersect(const RectF& o) const {
        const glm::vec2 lo = glm::max(min, o.min);
        const glm::vec2 hi = glm::min(Max(), o.Max());
        return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
    }
    friend bool operator==(const RectF&, const RectF&) = default;
};

}  // namespace engine
