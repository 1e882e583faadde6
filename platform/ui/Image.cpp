/*
 * Turns a sprite, or a plain colour when there are no pixels to show, into quads for the node's
 * rectangle. The setters store a value and mark the mesh dirty; the geometry is made later, in
 * BuildMesh. That picks the texture and colour, lets the builder for the current type fill the
 * scratch mesh base_, then passes it through ApplyEffects into the output. The sizing and uv
 * helpers read ActiveSprite, so an override sprite changes size, borders and texture together.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIStyles.h"

namespace engine {

namespace {

// A quad from lo to hi with uvs (u, v) at lo and at hi.
void AddRect(UIMesh& mesh, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::u8vec4 color,
             const UITextureKey& key) {
    mesh.AddQuad({lo, uvLo, color}, {{hi.x, lo.y}, {uvHi.x, uvLo.y}, color}, {hi, uvHi, color},
                 {{lo.x, hi.y}, {uvLo.x, uvHi.y}, color}, key);
}

constexpr float kPi = 3.14159265358979323846f;

// Where a ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
glm::vec2 SquareEdge(float degrees) {
    // Dividing by the larger component pushes the unit vector out to the square: 45 degrees gives
    // (1, 1). That component is at least about 0.7, so the divisor is never zero.
    const float r = degrees * kPi / 180.0f;
    const glm::vec2 d(std::cos(r), std::sin(r));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void Image::SetSprite(AssetRef<Sprite> sprite) {
    sprite_ = std::move(sprite);
    SetDirty();
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    // The path is copied before the pointer is moved from; a null sprite gives an empty path.
    std::string path = sprite ? sprite->path : std::string();
    sprite_ = AssetRef<Sprite>(std::move(path), std::move(sprite));
    SetDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == override_) return;
    override_ = std::move(sprite);
    SetDirty();
}

const std::shared_ptr<const Sprite>& Image::ActiveSprite() const {
    return override_ ? override_ : sprite_.Shared();
}

void Image::SetType(ImageType t) {
    if (t != type_) SetDirty();
    type_ = t;
}
void Image::SetPreserveAspect(bool v) {
    if (v != preserveAspect_) SetDirty();
    preserveAspect_ = v;
}
void Image::SetFillCenter(bool v) {
    if (v != fillCenter_) SetDirty();
    fillCenter_ = v;
}
void Image::SetFillMethod(FillMethod m) {
    if (m != fillMethod_) SetDirty();
    fillMethod_ = m;
}
// The value is stored as given: BuildFilled clamps it to 0..3 for a radial fill, and the straight
// fills treat everything but 1 as left or bottom.
void Image::SetFillOrigin(int origin) {
    if (origin != fillOrigin_) SetDirty();
    fillOrigin_ = origin;
}
void Image::SetFillAmount(float amount) {
    // Clamping comes before the comparison, so setting 1.5 on a full image causes no rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount != fillAmount_) SetDirty();
    fillAmount_ = amount;
}
void Image::SetFillClockwise(bool v) {
    if (v != fillClockwise_) SetDirty();
    fillClockwise_ = v;
}
void Image::SetPixelsPerUnitMultiplier(float m) {
    if (m != pixelsPerUnitMultiplier_) SetDirty();
    pixelsPerUnitMultiplier_ = m;
}

float Image::UnitsPerPixel() const {
    const Sprite* s = ActiveSprite().get();
    // Non-positive settings fall back to 100 and 1, which avoids dividing by zero. At 200 pixels
    // per unit and multiplier 1, a pixel is 0.5 units.
    const float ppu = s && s->pixelsPerUnit > 0.0f ? s->pixelsPerUnit : 100.0f;
    const float mul = pixelsPerUnitMultiplier_ > 0.0f ? pixelsPerUnitMultiplier_ : 1.0f;
    return 100.0f / ppu / mul;
}

glm::vec2 Image::NativeSize() const {
    const Sprite* s = ActiveSprite().get();
    if (!s) return glm::vec2(0.0f);
    const glm::vec2 pixels = s->rect.z > 0.0f && s->rect.w > 0.0f ? glm::vec2(s->rect.z, s->rect.w)
                                                                  : glm::vec2(s->width, s->height);
    return pixels * UnitsPerPixel();
}

void Image::SetNativeSize() {
    RectTransform* rt = Rect();
    // Without a sprite the rectangle stays as it is instead of collapsing to zero size.
    if (!rt || !ActiveSprite()) return;
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(NativeSize());
    SetDirty();
}

glm::vec4 Image::SpriteUv() const {
    const Sprite* s = ActiveSprite().get();
    // The result is left u, bottom v, right u, top v. A 64x32 rectangle at (0, 0) of a 128x128
    // image gives (0, 0.25, 0.5, 0).
    if (!s || s->width <= 0 || s->height <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 r = s->rect;
    if (r.z <= 0.0f || r.w <= 0.0f)
        r = {0.0f, 0.0f, static_cast<float>(s->width), static_cast<float>(s->height)};
    const float w = static_cast<float>(s->width), h = static_cast<float>(s->height);
    // Pixels go to the renderer top row first, so v grows downwards through the
    // image: the rectangle's bottom edge has the larger v.
    return {r.x / w, (r.y + r.w) / h, (r.x + r.z) / w, r.y / h};
}

RectF Image::FitAspect(const RectF& rect) const {
    const glm::vec2 native = NativeSize();
    if (!preserveAspect_ || native.x <= 0.0f || native.y <= 0.0f || rect.Empty()) return rect;
    const float spriteRatio = native.x / native.y;
    const float rectRatio = rect.size.x / rect.size.y;
    RectF r = rect;
    // Shrink one side around the pivot, which sits at the rectangle's origin.
    const glm::vec2 pivot =
        rect.size.x > 0.0f && rect.size.y > 0.0f ? -rect.min / rect.size : glm::vec2(0.5f);
    // A sprite relatively wider than the rectangle keeps the full width and loses height. A 2:1
    // sprite in a 100x100 rectangle with min (-50, -50) has pivot 0.5, so h is 50 and min.y moves
    // to -25.
    if (spriteRatio > rectRatio) {
        const float h = rect.size.x / spriteRatio;
        r.min.y += (rect.size.y - h) * pivot.y;
        r.size.y = h;
    } else {
        const float w = rect.size.y * spriteRatio;
        r.min.x += (rect.size.x - w) * pivot.x;
        r.size.x = w;
    }
    return r;
}

void Image::BuildMesh(UIMesh& mesh, const RectF& rect) {
    const std::shared_ptr<const Sprite>& sprite = ActiveSprite();
    const bool textured = sprite && sprite->width > 0 && sprite->height > 0 && !sprite->pixels.empty();
    const UITextureKey key = textured ? UITextureKey::ForSprite(sprite) : UITextureKey::White();
    const glm::u8vec4 color = VertexColor(Color());
    // base_ is kept between builds, so the previous quads must go first.
    base_.Clear();
    switch (type_) {
        case ImageType::Simple:
            BuildSimple(base_, FitAspect(rect), key, color);
            break;
        case ImageType::Sliced:
            BuildSliced(base_, rect, key, color);
            break;
        case ImageType::Filled:
            BuildFilled(base_, FitAspect(rect), key, color);
            break;
    }
    effectVertices_ = ApplyEffects(base_, mesh);
}

void Image::BuildSimple(UIMesh& mesh, RectF rect, const UITextureKey& key, glm::u8vec4 color) const {
    if (rect.Empty()) return;
    const glm::vec4 uv = SpriteUv();
    AddRect(mesh, rect.min, rect.Max(), {uv.x, uv.y}, {uv.z, uv.w}, color, key);
}

void Image::BuildSliced(UIMesh& mesh, const RectF& rect, const UITextureKey& key, glm::u8vec4 color) const {
    const Sprite* s = ActiveSprite().get();
    // With no borders there is nothing to slice, so the sprite is simply stretched; preserveAspect
    // plays no part in this type.
    if (!s || s->width <= 0 || s->height <= 0 || s->border == glm::vec4(0.0f)) {
        BuildSimple(mesh, rect, key, color);
        return;
    }
    if (rect.Empty()) return;
    const glm::vec4 uv = SpriteUv();
    const float w = static_cast<float>(s->width), h = static_cast<float>(s->height);
    // Borders: left, bottom, right, top in pixels; in UI units they keep their size
    // unless the rectangle is too small for both, then both shrink in proportion.
    glm::vec4 b = s->border * UnitsPerPixel();
    // Borders of 30 and 10 units in a width of 20 give sx = 0.5, so they become 15 and 5 and the
    // middle column has no width. The two axes shrink independently.
    const float sx = b.x + b.z > rect.size.x ? rect.size.x / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > rect.size.y ? rect.size.y / (b.y + b.w) : 1.0f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    const glm::vec2 lo = rect.min, hi = rect.Max();
    const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
    const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
    // v decreases upwards through the sprite (see SpriteUv).
    const float us[4] = {uv.x, uv.x + s->border.x / w, uv.z - s->border.z / w, uv.z};
    // The uv cuts use the unshrunk pixel borders, so a shrunken corner shows its whole image
    // squeezed, not cropped.
    const float vs[4] = {uv.y, uv.y - s->border.y / h, uv.w + s->border.w / h, uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter_) continue;
            // Skips bands with no area, such as a zero border or a middle squeezed out.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            AddRect(mesh, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                    color, key);
        }
    }
}

void Image::BuildFilled(UIMesh& mesh, RectF rect, const UITextureKey& key, glm::u8vec4 color) const {
    if (rect.Empty() || fillAmount_ <= 0.0f) return;
    const glm::vec4 uv = SpriteUv();
    const glm::vec2 lo = rect.min, hi = rect.Max();
    const float a = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
        // Position and uv are cut by the same share, so the sprite is revealed rather than
        // squeezed.
        const float cut = rect.size.x * a, ucut = (uv.z - uv.x) * a;
        if (fillOrigin_ == 1)
            AddRect(mesh, {hi.x - cut, lo.y}, hi, {uv.z - ucut, uv.y}, {uv.z, uv.w}, color, key);
        else
            AddRect(mesh, lo, {lo.x + cut, hi.y}, {uv.x, uv.y}, {uv.x + ucut, uv.w}, color, key);
        return;
    }
    if (fillMethod_ == FillMethod::Vertical) {
        // v falls upwards, so vcut is usually negative: with v from 1 to 0 and a quarter filled
        // from the bottom, the quad runs from 1 to 0.75.
        const float cut = rect.size.y * a, vcut = (uv.w - uv.y) * a;
        if (fillOrigin_ == 1)
            AddRect(mesh, {lo.x, hi.y - cut}, hi, {uv.x, uv.w - vcut}, {uv.z, uv.w}, color, key);
        else
            AddRect(mesh, lo, {hi.x, lo.y + cut}, {uv.x, uv.y}, {uv.z, uv.y + vcut}, color, key);
        return;
    }
    // Radial: the swept angle in the rectangle mapped to the square [-1, 1]^2,
    // cut into the four quadrants around the centre. Each quadrant's share is a
    // convex polygon of at most four corners (centre, two edge points and the
    // quadrant's corner between them), which is one quad.
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
    const float sweep = 360.0f * a;
    const float from = fillClockwise_ ? start - sweep : start;
    const float to = fillClockwise_ ? start : start + sweep;
    auto vertex = [&](glm::vec2 p) {
        const glm::vec2 t = (p + 1.0f) * 0.5f;
        return UIVertex{lo + t * rect.size, {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y}, color};
    };
    const UIVertex centre = vertex({0.0f, 0.0f});
    // Starts at the quadrant boundary at or below `from`. Clockwise from the bottom with amount
    // 0.375, the range is -225 to -90: q = -270 yields the half quadrant -225 to -180, and q =
    // -180 a whole one.
    for (float q = std::floor(from / 90.0f) * 90.0f; q < to; q += 90.0f) {
        const float a0 = std::max(q, from), a1 = std::min(q + 90.0f, to);
        if (a1 - a0 <= 1e-4f) continue;
        const UIVertex first = vertex(SquareEdge(a0));
        const UIVertex last = vertex(SquareEdge(a1));
        const float corner = q + 45.0f;
        // A share that stops short of the quadrant's corner, or starts at or past it, needs only a
        // triangle, so the last point is repeated to fill the quad.
        const UIVertex third = corner > a0 && corner < a1 ? vertex(SquareEdge(corner)) : last;
        mesh.AddQuad(centre, first, third, last, key);
    }
}

void Image::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
