/*
 * Resolves anchors, pivot, position and size delta into a rectangle and writes the pivot's place
 * into the node. The setters only store numbers; GetRect does the work, going up through the
 * ancestors' rectangles first and then calling RefreshWith. A rectangle driven by a canvas leaves
 * that path and is updated by the canvas instead. written_ remembers the position last given to
 * the node, which is how a move made from outside is told apart from a layout change. Corner and
 * hit queries build on the refreshed rectangle and the node's matrix.
 */
#include "platform/ui/RectTransform.h"

#include <typeinfo>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIRenderSystem.h"

namespace engine {

// A component waiting to be destroyed is passed over, so a replacement on the same node can be
// found.
RectTransform* RectTransform::Of(const Node* node) {
    if (!node) return nullptr;
    for (size_t i = 0, n = node->ComponentCount(); i < n; ++i) {
        Component* c = node->ComponentAt(i);
        // The class is final, so an exact type test is enough and much cheaper than a cast.
        if (typeid(*c) == typeid(RectTransform) && !c->IsDestroyPending())
            return static_cast<RectTransform*>(c);
    }
    return nullptr;
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // With size 100, pivot 0.5 and position 0 the minimum is -50. Setting -30 gives an offset of
    // 20, size 80 and position 10, so the maximum stays at 10 + 40 = 50.
    const glm::vec2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* parent = ParentRect();
    const float parentSize = parent ? parent->GetRect().size[i] : 0.0f;
    // The anchors already supply part of the length. In a parent 400 wide, anchors at 0.25 and
    // 0.75 span 200, so a size of 150 needs a delta of -50.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
}

RectTransform* RectTransform::ParentRect() const {
    for (const Node* n = GetNode() ? GetNode()->Parent() : nullptr; n; n = n->Parent())
        if (RectTransform* rt = Of(n)) return rt;
    return nullptr;
}

const RectF& RectTransform::GetRect() {
    Refresh();
    return rect_;
}

void RectTransform::Refresh() {
    if (Canvas* canvas = driver_.Get()) {
        canvas->UpdateRootTransform();
        return;
    }
    RectTransform* parent = ParentRect();
    // Without a parent rectangle the anchors all fall on the origin, and the size delta alone
    // gives the size.
    RefreshWith(parent ? parent->GetRect() : RectF{});
}

void RectTransform::RefreshWith(const RectF& parentRect) {
    if (driver_) return;  // the canvas keeps this one up to date
    Node* node = GetNode();
    const glm::vec3 local = node->LocalPosition();
    const glm::vec2 aMin = parentRect.min + anchorMin_ * parentRect.size;
    const glm::vec2 aMax = parentRect.min + anchorMax_ * parentRect.size;
    const glm::vec2 anchorPoint = aMin + (aMax - aMin) * pivot_;
    // Compared with the last written position, not with the newly computed one; otherwise a
    // changed anchor or parent size would look like a move of the node and be cancelled.
    if (hasWritten_ && (local.x != written_.x || local.y != written_.y)) {
        // Something moved the node itself (a tween, a reparent keeping the world
        // pose): the anchored position is taken from where it is now, so the move
        // is not undone here.
        anchoredPosition_ = glm::vec2(local.x, local.y) - anchorPoint;
    }
    const glm::vec2 size = aMax - aMin + sizeDelta_;
    const glm::vec2 pivotPos = anchorPoint + anchoredPosition_;
    const RectF r{-pivot_ * size, size};
    // A change of position alone leaves r equal, because r is relative to the pivot, so the
    // version does not bump.
    if (!(r == rect_)) {
        rect_ = r;
        ++rectVersion_;
    }
    if (!hasWritten_ || pivotPos.x != local.x || pivotPos.y != local.y)
        node->SetLocalPosition({pivotPos.x, pivotPos.y, local.z});
    written_ = pivotPos;
    hasWritten_ = true;
}

void RectTransform::DriveFromCanvas(Canvas* canvas, glm::vec2 size) {
    driver_ = canvas;
    pivot_ = glm::vec2(0.5f);
    anchorMin_ = anchorMax_ = glm::vec2(0.5f);
    anchoredPosition_ = glm::vec2(0.0f);
    sizeDelta_ = size;
    const RectF r{-0.5f * size, size};
    if (!(r == rect_)) {
        rect_ = r;
        ++rectVersion_;
    }
    // Forgets the last written position, so the first RefreshWith after the canvas lets go places
    // the node from the anchors and does not take the canvas's placement for a move.
    hasWritten_ = false;
}

bool RectTransform::IsDrivenByCanvas() const {
    return driver_.Get() != nullptr;
}

void RectTransform::ReleaseCanvasDrive(const Canvas* canvas) {
    if (driver_.Get() == canvas) driver_.Reset();
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) {
    // Has to come before LocalToWorld, because bringing the rectangle up to date may move the
    // node.
    const RectF& r = GetRect();
    const glm::mat4& m = GetNode()->LocalToWorld();
    const glm::vec2 lo = r.min, hi = r.Max();
    out[0] = glm::vec3(m * glm::vec4(lo.x, lo.y, 0.0f, 1.0f));
    out[1] = glm::vec3(m * glm::vec4(lo.x, hi.y, 0.0f, 1.0f));
    out[2] = glm::vec3(m * glm::vec4(hi.x, hi.y, 0.0f, 1.0f));
    out[3] = glm::vec3(m * glm::vec4(hi.x, lo.y, 0.0f, 1.0f));
}

RectF RectTransform::ScreenBounds() {
    glm::vec3 c[4];
    GetWorldCorners(c);
    // All four corners count, since a rotation can make any of them the extreme: a square of 100
    // turned by 45 degrees has bounds about 141 wide.
    glm::vec2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, glm::vec2(c[i]));
        hi = glm::max(hi, glm::vec2(c[i]));
    }
    return RectF::FromMinMax(lo, hi);
}

glm::vec2 RectTransform::ScreenCenter() {
    glm::vec3 c[4];
    GetWorldCorners(c);
    return glm::vec2(c[0] + c[2]) * 0.5f;
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
    // The screen looks along +z at the interface; intersect that ray with the
    // node's z = 0 plane in the node's own space.
    const glm::mat4 inv = glm::inverse(GetNode()->LocalToWorld());
    const glm::vec3 origin(inv * glm::vec4(screen, 0.0f, 1.0f));
    // The w of 0 keeps the node's translation out of the direction.
    const glm::vec3 dir(inv * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    // A ray parallel to the plane has no single crossing point. It misses unless it starts in the
    // plane, and then its start is taken.
    if (std::abs(dir.z) < 1e-6f) {
        if (std::abs(origin.z) > 1e-4f) return false;
        local = glm::vec2(origin);
        return true;
    }
    const float t = -origin.z / dir.z;
    local = glm::vec2(origin + dir * t);
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) {
    // ScreenToLocal does not refresh anything itself, so the rectangle and the node's position are
    // brought up to date first.
    const RectF& r = GetRect();
    glm::vec2 local;
    return ScreenToLocal(screen, local) && r.Contains(local);
}

const RectTransform::Parts& RectTransform::GetParts() {
    if (partsValid_) return parts_;
    parts_ = Parts{};
    Node* node = GetNode();
    for (size_t i = 0, n = node->ComponentCount(); i < n; ++i) {
        Component* c = node->ComponentAt(i);
        if (!c->IsActiveAndEnabled() || c->IsDestroyPending()) continue;
        // The first active component of a kind wins. The casts also accept derived classes, so an
        // InputField fills the selectable slot.
        if (!parts_.canvas) parts_.canvas = dynamic_cast<Canvas*>(c);
        if (!parts_.group) parts_.group = dynamic_cast<CanvasGroup*>(c);
        if (!parts_.graphic) parts_.graphic = dynamic_cast<Graphic*>(c);
        if (!parts_.mask) parts_.mask = dynamic_cast<Mask*>(c);
        if (!parts_.rectMask) parts_.rectMask = dynamic_cast<RectMask2D*>(c);
        if (!parts_.grid) parts_.grid = dynamic_cast<GridLayoutGroup*>(c);
        if (!parts_.selectable) parts_.selectable = dynamic_cast<Selectable*>(c);
    }
    partsValid_ = true;
    return parts_;
}

void RectTransform::OnEnable() {
    partsValid_ = false;
    UIRenderSystem::MarkStructureChanged();
}

void RectTransform::OnDisable() {
    UIRenderSystem::MarkStructureChanged();
}

}  // namespace engine
