#pragma once
// UIGradient: the shared part of the interface's two gradient effects
// (ImageGradient on images, TextGradient on texts), put on an element in its
// layout. Each recolours its element's vertices from the colour gradient
// `_effectGradient` along a direction:
//
//   Type        Horizontal: the gradient runs left to right; Vertical: top to bottom.
//   Blend       Override: the gradient's colour replaces the vertex colour (alphas
//               multiply); Add: the gradient's colour, weighted by its alpha, is
//               added; Multiply: the two multiply, alpha too.
//   _offset     moves the gradient along the direction, by a fraction of the
//               element's extent (0.25: a quarter towards the end; the colours
//               past either end are the end colours).
//   colorCount  0: a smooth blend; N >= 1: N flat bands of equal width, each the
//               gradient's colour at the middle of its band.
//
// The extent is the bounding box of the element's own vertices (the quads of
// an image, the glyphs of a text), so a text's gradient spans what is written.
// A shadow or outline drawn underneath keeps its own colour. Owned by its node.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Reflect.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/ui/MeshEffect.h"

// One colour of a gradient at a position from 0 (its start) to 1 (its end).
struct GradientKey {
    float time = 0.0f;
    glm::vec4 color{1.0f};
};
RUNNER_REFLECT(GradientKey, time, color);

// A colour gradient: keys in any order, linear between neighbours, the end
// colours beyond the first and last key; white without keys.
struct ColorGradient {
    std::vector<GradientKey> keys;

    glm::vec4 Evaluate(float t) const;
};
RUNNER_REFLECT(ColorGradient, keys);

class UIGradient : public engine::MeshEffect {
    RUNNER_FIELDS_WITH_BASE(engine::MeshEffect, _effectGradient, Type, Blend, _offset, colorCount);

  public:
    enum class GradientType { Horizontal = 0, Vertical = 1 };
    enum class BlendMode { Override = 0, Add = 1, Multiply = 2 };

    ColorGradient _effectGradient;
    GradientType Type = GradientType::Vertical;
    BlendMode Blend = BlendMode::Multiply;
    float _offset = 0.0f;
    int colorCount = 0;

    // Setters for code (a layout sets the fields directly); each rebuilds the mesh.
    void SetGradient(ColorGradient gradient);
    void SetType(GradientType type);
    void SetBlend(BlendMode blend);
    void SetOffset(float offset);
    void SetColorCount(int count);

    // Where along the gradient (0 to 1, before the offset) a point of the
    // element's extent [min, max] lies.
    float PositionOf(glm::vec2 point, glm::vec2 min, glm::vec2 max) const;
    // The gradient's colour at a position along the element: offset, then the bands.
    glm::vec4 ColorAt(float position) const;
    // The band a position falls in (0 without bands).
    int BandOf(float position) const;
    // A vertex colour blended with a gradient colour.
    glm::u8vec4 BlendColor(glm::u8vec4 vertex, const glm::vec4& gradient) const;

  protected:
    void Awake() override;
    // The bounding box of the vertices from `first` on; false when there are none.
    static bool Bounds(const engine::UIMesh& mesh, size_t first, glm::vec2& min, glm::vec2& max);
};

RUNNER_ENUM_NAMES(UIGradient::GradientType, Horizontal, Vertical);
RUNNER_ENUM_NAMES(UIGradient::BlendMode, Override, Add, Multiply);
