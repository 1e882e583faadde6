#pragma once
// Graphic: the base of everything the interface draws (Image, Text). It holds
// the colour and whether pointers can hit it, and keeps its screen-space mesh,
// rebuilt only when something it shows changed: its own fields (through the
// setters, which mark it dirty), its rectangle, its world transform, or the
// alpha its canvas groups give it. The render system's layout pass asks it for
// the mesh once a frame; a steady graphic costs a few comparisons.
//
// Two runtime multipliers sit on top of the colour and are never saved: the
// tint a control's colour transition applies, and the alpha a toggle uses to
// show or hide its check mark. Owned by its node.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/ui/RectF.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIMesh.h"

namespace engine {

class Graphic : public UIBehaviour {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour, color_, raycastTarget_);

  public:
    const char* TypeName() const override { return "Graphic"; }

    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& c);
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    const glm::vec4& Tint() const { return tint_; }
    void SetTint(const glm::vec4& tint);
    float VisibleAlpha() const { return visibleAlpha_; }
    void SetVisibleAlpha(float alpha);

    // The shape changed: rebuild the mesh before the next draw.
    virtual void SetDirty() { meshDirty_ = true; }
    // Whether a point of the node's own space hits this graphic (inside `rect`,
    // its current rectangle, by default).
    virtual bool HitTest(glm::vec2 local, const RectF& rect) const { return rect.Contains(local); }

    // --- the render system ---
    // Rebuilds the mesh if anything it depends on changed; true when it did.
    bool UpdateMesh(float inheritedAlpha);
    const UIMesh& Mesh() const { return mesh_; }
    // How many times the mesh was rebuilt (tests and benchmarks).
    uint64_t MeshBuilds() const { return meshBuilds_; }

  protected:
    void OnEnable() override;

    // Fills `mesh` in the node's own space for the rectangle `rect`. The base
    // class then moves the vertices to the screen.
    virtual void BuildMesh(UIMesh& mesh, const RectF& rect) = 0;
    // True when the graphic must rebuild for a reason of its own (a text's layout).
    virtual bool NeedsRebuild() const { return false; }

    // The colour of a vertex: `c` times the tint, with the visible and inherited alphas.
    glm::u8vec4 VertexColor(const glm::vec4& c) const;
    static glm::u8vec4 ToBytes(const glm::vec4& c);
    // Adds the copies the node's Shadow and Outline effects draw underneath the
    // vertices already in `base`, then `base` itself, into `out`; returns how
    // many vertices the copies took.
    size_t ApplyEffects(const UIMesh& base, UIMesh& out) const;
    // Set by BuildMesh: how many of the mesh's first vertices are effect copies
    // drawn underneath the graphic's own (the node's MeshEffects leave them).
    size_t effectVertices_ = 0;

  private:
    glm::vec4 color_{1.0f};
    bool raycastTarget_ = true;

    glm::vec4 tint_{1.0f};
    float visibleAlpha_ = 1.0f;
    float inheritedAlpha_ = 1.0f;
    UIMesh mesh_;
    bool meshDirty_ = true;
    uint32_t seenTransform_ = 0;
    uint32_t seenRect_ = 0;
    uint64_t meshBuilds_ = 0;
};

}  // namespace engine
