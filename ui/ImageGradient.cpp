/*
 * Recolours an image's mesh by rebuilding it quad by quad. ModifyMesh measures the element,
 * collects the cut positions, then sends each quad through AddCutQuad, which splits it and blends
 * the gradient into the new corners. Positions run from 0 to 1 along the whole element, not along
 * one quad, so an image made of several quads shows one continuous gradient.
 */
#include "ui/ImageGradient.h"

#include <algorithm>

using namespace engine;

namespace {

// Corners in UIMesh order: bottom-left, bottom-right, top-right, top-left.
bool AxisAligned(const UIVertex* q) {
    // The strict comparisons also turn away empty and mirrored quads. AddCutQuad relies on this,
    // as it divides by the quad's span.
    return q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
           q[0].position.x == q[3].position.x && q[1].position.x == q[2].position.x &&
           q[0].position.x < q[1].position.x && q[0].position.y < q[3].position.y;
}

UIVertex Lerp(const UIVertex& a, const UIVertex& b, float f) {
    UIVertex v;
    v.position = glm::mix(a.position, b.position, f);
    v.uv = glm::mix(a.uv, b.uv, f);
    // Conversion to bytes truncates, so adding a half rounds to nearest: a quarter of the way from
    // 10 to 13 is 10.75, stored as 11 rather than 10.
    v.color = glm::u8vec4(glm::mix(glm::vec4(a.color), glm::vec4(b.color), f) + 0.5f);
    return v;
}

}  // namespace

void ImageGradient::CollectCuts() {
    cuts_.clear();
    auto add = [this](float p) {
        // Cuts on or beyond the element's ends would split nothing.
        if (p > 0.0f && p < 1.0f) cuts_.push_back(p);
    };
    if (colorCount >= 1) {
        // Four bands with offset 0.3 give 0.55, 0.8 and 1.05, and the last is dropped. A single
        // band gives no cuts.
        for (int k = 1; k < colorCount; ++k)
            add(static_cast<float>(k) / static_cast<float>(colorCount) + _offset);
    } else {
        for (const GradientKey& key : _effectGradient.keys)
            add(key.time + _offset);
    }
    std::sort(cuts_.begin(), cuts_.end());
    // Sorting comes first because unique removes only neighbouring duplicates, which would
    // otherwise yield pieces of zero length.
    cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
}

void ImageGradient::ModifyMesh(UIMesh& mesh, size_t firstVertex) {
    glm::vec2 min, max;
    // Without bounds the mesh stays as it was.
    if (!Bounds(mesh, firstVertex, min, max)) return;
    CollectCuts();
    out_.Clear();
    for (const UIMeshSegment& seg : mesh.segments) {
        for (uint32_t q = seg.firstVertex; q + 3 < seg.firstVertex + seg.vertexCount; q += 4) {
            const UIVertex* quad = &mesh.vertices[q];
            if (q < firstVertex)
                out_.AddQuad(quad[0], quad[1], quad[2], quad[3], seg.texture);  // a shadow's copy
            else
                AddCutQuad(quad, seg.texture, min, max);
        }
    }
    // The old mesh's storage moves into out_ and is reused by the next rebuild.
    std::swap(mesh, out_);
}

void ImageGradient::AddCutQuad(const UIVertex* quad, const UITextureKey& texture, glm::vec2 min, glm::vec2 max) {
    if (!AxisAligned(quad)) {
        UIVertex v[4];
        for (int k = 0; k < 4; ++k) {
            v[k] = quad[k];
            v[k].color = BlendColor(v[k].color, ColorAt(PositionOf(v[k].position, min, max)));
        }
        out_.AddQuad(v[0], v[1], v[2], v[3], texture);
        return;
    }
    const bool horizontal = Type == GradientType::Horizontal;
    // The quad's own span along the gradient, and the cuts inside it, as
    // fractions of the quad from its start edge (left, or top).
    const float p0 = PositionOf(horizontal ? quad[0].position : quad[3].position, min, max);
    const float p1 = PositionOf(horizontal ? quad[1].position : quad[0].position, min, max);
    pieces_.clear();
    pieces_.push_back(p0);
    // Strict again, so a cut on the quad's own edge adds no empty piece; the sorted cuts keep the
    // pieces in order.
    for (float c : cuts_)
        if (c > p0 && c < p1) pieces_.push_back(c);
    pieces_.push_back(p1);
    for (size_t i = 0; i + 1 < pieces_.size(); ++i) {
        // A quad spanning 0.2 to 0.7 with a cut at 0.45 gives fractions 0 to 0.5 and 0.5 to 1.
        // Neighbouring pieces share the same fraction, so their edges meet.
        const float a = (pieces_[i] - p0) / (p1 - p0);
        const float b = (pieces_[i + 1] - p0) / (p1 - p0);
        UIVertex v[4];
        if (horizontal) {
            // Left to right: along the bottom edge (0 -> 1) and the top edge (3 -> 2).
            v[0] = Lerp(quad[0], quad[1], a);
            v[1] = Lerp(quad[0], quad[1], b);
            v[2] = Lerp(quad[3], quad[2], b);
            v[3] = Lerp(quad[3], quad[2], a);
        } else {
            // Top to bottom: down the left edge (3 -> 0) and the right edge (2 -> 1).
            v[3] = Lerp(quad[3], quad[0], a);
            v[2] = Lerp(quad[2], quad[1], a);
            v[1] = Lerp(quad[2], quad[1], b);
            v[0] = Lerp(quad[3], quad[0], b);
        }
        // A band is one colour: the piece's middle decides it.
        const glm::vec4 band = ColorAt(0.5f * (pieces_[i] + pieces_[i + 1]));
        // A corner lying on a band edge belongs to two bands, so corners cannot pick a band's
        // colour. In a smooth gradient each corner takes the colour at its own position.
        for (UIVertex& corner : v)
            corner.color =
                BlendColor(corner.color, colorCount >= 1 ? band : ColorAt(PositionOf(corner.position, min, max)));
        out_.AddQuad(v[0], v[1], v[2], v[3], texture);
    }
}
