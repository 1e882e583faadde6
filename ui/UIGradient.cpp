/*
 * Computes the gradient colours that the image and text effects put on their vertices. A point
 * goes through PositionOf to a place along the element, through ColorAt to a gradient colour, and
 * through BlendColor into the vertex. The setters mark the graphic dirty, so a change made by code
 * shows up.
 */
#include "ui/UIGradient.h"

#include <algorithm>
#include <cmath>

using namespace engine;

glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    // Keys are few (a handful): a scan finds the neighbours whatever their order.
    const GradientKey* before = nullptr;
    const GradientKey* after = nullptr;
    for (const GradientKey& k : keys) {
        // Among keys at the same time, before takes the last listed and after the first.
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return after->color;
    if (!after) return before->color;
    // Two keys at 0.5 make a hard edge: at t = 0.5 the later one wins, and the division by zero
    // below is avoided.
    if (after->time <= before->time) return before->color;
    const float f = (t - before->time) / (after->time - before->time);
    return glm::mix(before->color, after->color, f);
}

void UIGradient::Awake() {
    MeshEffect::Awake();
    // A band count below 0 means none.
    colorCount = std::max(colorCount, 0);
}

void UIGradient::SetGradient(ColorGradient gradient) {
    _effectGradient = std::move(gradient);
    MarkGraphicDirty();
}

void UIGradient::SetType(GradientType type) {
    Type = type;
    MarkGraphicDirty();
}

void UIGradient::SetBlend(BlendMode blend) {
    Blend = blend;
    MarkGraphicDirty();
}

void UIGradient::SetOffset(float offset) {
    _offset = offset;
    MarkGraphicDirty();
}

void UIGradient::SetColorCount(int count) {
    colorCount = std::max(count, 0);
    MarkGraphicDirty();
}

float UIGradient::PositionOf(glm::vec2 point, glm::vec2 min, glm::vec2 max) const {
    if (Type == GradientType::Horizontal) {
        const float w = max.x - min.x;
        // An element without width counts as all start, which avoids dividing by zero.
        return w > 0.0f ? (point.x - min.x) / w : 0.0f;
    }
    // Vertical: the start is the top (y grows upwards in the node's space).
    const float h = max.y - min.y;
    return h > 0.0f ? (max.y - point.y) / h : 0.0f;
}

int UIGradient::BandOf(float position) const {
    if (colorCount < 1) return 0;
    const float p = std::clamp(position - _offset, 0.0f, 1.0f);
    // With 4 bands, 0.6 gives floor(2.4) = 2, whose colour ColorAt reads at 2.5 / 4 = 0.625.
    // Position 1 would give 4, so it is held to the last band, 3.
    return std::min(static_cast<int>(std::floor(p * static_cast<float>(colorCount))), colorCount - 1);
}

glm::vec4 UIGradient::ColorAt(float position) const {
    if (colorCount >= 1)
        return _effectGradient.Evaluate((static_cast<float>(BandOf(position)) + 0.5f) /
                                        static_cast<float>(colorCount));
    return _effectGradient.Evaluate(std::clamp(position - _offset, 0.0f, 1.0f));
}

glm::u8vec4 UIGradient::BlendColor(glm::u8vec4 vertex, const glm::vec4& gradient) const {
    const glm::vec4 v = glm::vec4(vertex) / 255.0f;
    const glm::vec4 g = glm::clamp(gradient, glm::vec4(0.0f), glm::vec4(1.0f));
    glm::vec4 out;
    switch (Blend) {
        case BlendMode::Override:
            out = glm::vec4(glm::vec3(g), v.a * g.a);
            break;
        case BlendMode::Add:
            out = glm::vec4(glm::vec3(v) + glm::vec3(g) * g.a, v.a);
            break;
        case BlendMode::Multiply:
        default:
            out = v * g;
            break;
    }
    // The conversion to bytes truncates, so adding 0.5 rounds to nearest. The clamp keeps Add's
    // sums in range: 1.0 becomes 255.5, stored as 255.
    const glm::vec4 b = glm::clamp(out, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
    return glm::u8vec4(b);
}

bool UIGradient::Bounds(const UIMesh& mesh, size_t first, glm::vec2& min, glm::vec2& max) {
    // On false, min and max are left untouched, so the caller must not read them.
    if (first >= mesh.vertices.size()) return false;
    min = max = mesh.vertices[first].position;
    for (size_t i = first + 1; i < mesh.vertices.size(); ++i) {
        min = glm::min(min, mesh.vertices[i].position);
        max = glm::max(max, mesh.vertices[i].position);
    }
    return true;
}
