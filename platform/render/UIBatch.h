#pragma once
// UIBatch: a run of textured, coloured screen quads sharing one texture and one
// optional clip rectangle — images, glyphs of a text, a mask's contents. The UI
// layer owns and refills it; the renderer copies it during DrawUI. Positions are
// in drawable pixels, origin bottom-left, y up.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderHandles.h"

namespace engine {

struct UIVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::u8vec4 color{255};
};

struct UIRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
    friend bool operator==(const UIRect&, const UIRect&) = default;
};

class UIBatch {
  public:
    // Four per quad: bottom-left, bottom-right, top-right, top-left.
    std::vector<UIVertex> vertices;
    // None samples white; an Alpha8 texture (a glyph atlas) reads its one channel as
    // alpha with white colour, so text takes the vertex colour.
    TextureHandle texture;
    bool clipEnabled = false;
    UIRect clip;  // drawn only inside, when clipEnabled

    void Clear() { vertices.clear(); }
    size_t QuadCount() const { return vertices.size() / 4; }
    // An axis-aligned quad from `min` to `max` pixels with uvs `uvMin` to `uvMax`.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::u8vec4 color) {
        vertices.push_back({min, uvMin, color});
        vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
        vertices.push_back({max, uvMax, color});
        vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
    }
    // Any four corners in the order above (rotated or skewed quads).
    void AddQuad(const UIVertex& bl, const UIVertex& br, const UIVertex& tr, const UIVertex& tl) {
        vertices.insert(vertices.end(), {bl, br, tr, tl});
    }
};

}  // namespace engine
