/*
 * Builds the vertex mesh of a drawable interface element and rebuilds it only when something it
 * depends on has changed. Setters and enabling mark it stale; UpdateMesh compares that mark, the
 * transform and rect versions and the inherited alpha with what the last build saw. A build runs
 * in the node's own space, through BuildMesh and then the mesh effects, and ends by moving the
 * vertices to world space. VertexColor and ApplyEffects supply the colours and the shadow copies.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <vector>

#include "platform/core/Node.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"

namespace engine {

void Graphic::SetColor(const glm::vec4& c) {
    if (c == color_) return;
    color_ = c;
    SetDirty();
}

// Unlike SetColor, this marks only the mesh, since the tint enters through VertexColor alone.
void Graphic::SetTint(const glm::vec4& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    meshDirty_ = true;
}

void Graphic::SetVisibleAlpha(float alpha) {
    if (alpha == visibleAlpha_) return;
    visibleAlpha_ = alpha;
    meshDirty_ = true;
}

void Graphic::OnEnable() {
    UIBehaviour::OnEnable();
    SetDirty();
}

glm::u8vec4 Graphic::ToBytes(const glm::vec4& c) {
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 128.0 and gives 128,
    // while 1.0 becomes 255.5 and still gives 255.
    const glm::vec4 b = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
    return glm::u8vec4(b);
}

glm::u8vec4 Graphic::VertexColor(const glm::vec4& c) const {
    // The product is clamped only in ToBytes, so a tint above 1 can brighten a dark colour.
    glm::vec4 v = c * tint_;
    v.a *= visibleAlpha_ * inheritedAlpha_;
    return ToBytes(v);
}

bool Graphic::UpdateMesh(float inheritedAlpha) {
    Node* node = GetNode();
    RectTransform* rt = Rect();
    // Leaves meshDirty_ as it is, so a pending rebuild still happens once there is a rect.
    if (!rt) return false;
    const uint32_t transformVersion = node->TransformVersion();
    const uint32_t rectVersion = rt->RectVersion();
    if (!meshDirty_ && transformVersion == seenTransform_ && rectVersion == seenRect_ &&
        inheritedAlpha == inheritedAlpha_ && !NeedsRebuild())
        return false;
    // Stored before BuildMesh because VertexColor reads it.
    inheritedAlpha_ = inheritedAlpha;
    // Reading the world matrix cleans it, so the next move bumps the version again.
    const glm::mat4& m = node->LocalToWorld();
    seenTransform_ = node->TransformVersion();
    seenRect_ = rectVersion;
    mesh_.Clear();
    effectVertices_ = 0;
    BuildMesh(mesh_, rt->CurrentRect());  // the layout pass has just refreshed it
    // The node's mesh effects, in component order, still in the node's own space.
    for (size_t i = 0, n = node->ComponentCount(); i < n; ++i) {
        auto* effect = dynamic_cast<MeshEffect*>(node->ComponentAt(i));
        if (effect && effect->IsActiveAndEnabled())
            effect->ModifyMesh(mesh_, std::min(effectVertices_, mesh_.vertices.size()));
    }
    // Comes after the effects so that their offsets turn and scale with the node.
    for (UIVertex& v : mesh_.vertices)
        v.position = glm::vec2(m * glm::vec4(v.position, 0.0f, 1.0f));
    meshDirty_ = false;
    ++meshBuilds_;
    return true;
}

// Appends to out while reading base, so the two must be different meshes.
size_t Graphic::ApplyEffects(const UIMesh& base, UIMesh& out) const {
    const Node* node = GetNode();
    for (size_t i = 0, n = node->ComponentCount(); i < n; ++i) {
        auto* effect = dynamic_cast<const Shadow*>(node->ComponentAt(i));
        if (!effect || !effect->IsActiveAndEnabled()) continue;
        const glm::u8vec4 color = ToBytes(effect->EffectColor());
        for (int copy = 0; copy < effect->CopyCount(); ++copy) {
            const glm::vec2 offset = effect->CopyOffset(copy);
            for (const UIMeshSegment& seg : base.segments) {
                // Steps over whole quads; a segment of 10 vertices yields two and its last 2 are
                // skipped.
                for (uint32_t q = seg.firstVertex; q + 3 < seg.firstVertex + seg.vertexCount; q += 4) {
                    UIVertex v[4];
                    for (int k = 0; k < 4; ++k) {
                        v[k] = base.vertices[q + k];
                        v[k].position += offset;
                        glm::u8vec4 c = color;
                        // Scales the effect's alpha by the vertex's, rounded: 128 and 128 give
                        // (16384 + 127) / 255 = 64.
                        if (effect->UseGraphicAlpha())
                            c.a =
                                static_cast<uint8_t>((static_cast<unsigned>(c.a) * v[k].color.a + 127) / 255);
                        v[k].color = c;
                    }
                    out.AddQuad(v[0], v[1], v[2], v[3], seg.texture);
                }
            }
        }
    }
    // The base quads follow the copies so they draw on top; the returned count marks where they
    // start.
    const size_t copies = out.vertices.size();
    for (const UIMeshSegment& seg : base.segments)
        for (uint32_t q = seg.firstVertex; q + 3 < seg.firstVertex + seg.vertexCount; q += 4)
            out.AddQuad(base.vertices[q], base.vertices[q + 1], base.vertices[q + 2], base.vertices[q + 3],
                        seg.texture);
    return copies;
}

}  // namespace engine
