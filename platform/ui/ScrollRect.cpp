/*
 * Moves a content rectangle inside a viewport from two sources: drag events, which place it
 * directly under the pointer, and LateUpdate, which springs it back or lets it glide once the drag
 * is over. Both work from bounds that UpdateBounds caches in the viewport's space, so it has to
 * run before CalculateOffset or any other use of them. CalculateOffset turns those bounds into the
 * correction that the drag, spring and clamp code share. LateUpdate also measures the drag's speed
 * for the later glide and raises onValueChanged by comparing with the state saved on the previous
 * frame.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIStyles.h"

namespace engine {

namespace {

// A critically damped spring towards `target`: moves `current` and its
// `velocity` by one step of `dt`, arriving in about `smoothTime` seconds
// without overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {  // went past the target: stop on it
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

}  // namespace

// The result keeps the sign of overStretch. In a view of 200, a pull of 100 gives (1 - 1 / 1.275)
// * 200, about 43.
float ScrollRect::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Tends to viewSize as the pull grows: the content never goes a whole view past the edge.
    const float pulled = (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretch < 0.0f ? -pulled : pulled;
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return Rect();
}

// Leaves the previous bounds in place when the content or the view is missing. The content's
// corners go through world space into the view's space, and the box around them is kept, so both
// rectangles can be compared axis by axis.
void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!view || !content) return;
    viewBounds_ = view->GetRect();
    glm::vec3 corners[4];
    content->GetWorldCorners(corners);
    const Node* viewNode = view->GetNode();
    glm::vec2 lo(viewNode->InverseTransformPoint(corners[0])), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const glm::vec2 p(viewNode->InverseTransformPoint(corners[i]));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view counts as view-sized, grown around its
    // pivot, so it rests where its pivot says (top for a top-pivoted list).
    glm::vec2 size = hi - lo;
    glm::vec2 centre = (lo + hi) * 0.5f;
    const glm::vec2 pivot = content->Pivot();
    for (int a = 0; a < 2; ++a) {
        const float excess = viewBounds_.size[a] - size[a];
        if (excess > 0.0f) {
            // For example, a content 100 high with pivot y 1 in a view of 300 has an excess of
            // 200: the centre drops by 100 while the half height grows from 50 to 150, so the top
            // edge stays put.
            centre[a] -= excess * (pivot[a] - 0.5f);
            size[a] = viewBounds_.size[a];
        }
    }
    contentBounds_ = RectF{centre - size * 0.5f, size};
}

RectF ScrollRect::ContentBounds() {
    UpdateBounds();
    return contentBounds_;
}

RectF ScrollRect::ViewBounds() {
    UpdateBounds();
    return viewBounds_;
}

// Uses the cached bounds, so `delta` is counted from where the content was at the last
// UpdateBounds. With a view from 0 to 100 and content from -50 to 150, a delta of 70 puts the low
// edge at 20 and the offset is -20. As UpdateBounds makes the content at least view-sized, a gap
// can open at one end of an axis but not at both, so testing one edge and then the other is
// enough.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType_ == ScrollMovement::Unrestricted) return offset;
    const glm::vec2 lo = contentBounds_.min + delta;
    const glm::vec2 hi = contentBounds_.Max() + delta;
    for (int a = 0; a < 2; ++a) {
        if (!AxisEnabled(a)) continue;
        if (lo[a] > viewBounds_.min[a])
            offset[a] = viewBounds_.min[a] - lo[a];
        else if (hi[a] < viewBounds_.Max()[a])
            offset[a] = viewBounds_.Max()[a] - hi[a];
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    const glm::vec2 current = content->AnchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

// With the view starting at 0 and 100 long, and content starting at -50 and 300 long, 200 is
// hidden and the result is 50 / 200 = 0.25. The value is not clamped, so content pulled past an
// edge reads below 0 or above 1. With nothing hidden there is no range to divide by, and the axis
// reads just 0 or 1.
glm::vec2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    glm::vec2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float hidden = contentBounds_.size[a] - viewBounds_.size[a];
        if (hidden <= 0.0f)
            out[a] = viewBounds_.min[a] > contentBounds_.min[a] ? 1.0f : 0.0f;
        else
            out[a] = (viewBounds_.min[a] - contentBounds_.min[a]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// The inverse of NormalizedPosition: for 0.25 with 200 hidden, the content's low edge must sit 50
// below the view's. The difference from its present place is added to the anchored position. The
// axis is moved even if scrolling along it is switched off, and its velocity is cleared so that an
// earlier glide doesn't carry it on.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content) return;
    UpdateBounds();
    const float hidden = contentBounds_.size[axis] - viewBounds_.size[axis];
    const float contentMin = viewBounds_.min[axis] - value * hidden;
    glm::vec2 position = content->AnchoredPosition();
    const float move = contentMin - contentBounds_.min[axis];
    if (std::abs(move) <= 0.001f) return;
    position[axis] += move;
    content->SetAnchoredPosition(position);
    velocity_[axis] = 0.0f;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    velocity_ = glm::vec2(0.0f);
}

// Remembers where the pointer and the content were, both needed by OnDrag. If the pointer can't be
// converted to the view's space, dragging_ isn't set and the OnDrag calls that follow do nothing.
void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = Viewport();
    if (e.button != 0 || !IsActiveAndEnabled() || !content_ || !view) return;
    UpdateBounds();
    if (!view->ScreenToLocal(e.position, pointerStart_)) return;
    contentStart_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = Viewport();
    RectTransform* content = content_.Get();
    if (!dragging_ || e.button != 0 || !content || !view) return;
    glm::vec2 local;
    if (!view->ScreenToLocal(e.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag and not added up event by event, so corrections at the
    // edges don't accumulate and the content meets the pointer again when it comes back.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    const glm::vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType_ == ScrollMovement::Elastic) {
        // The offset has already put the content back on the edge; this lets it out again by the
        // damped amount. Pulled 100 too far in a view of 200, it has an offset of -100 and ends
        // about 43 past the edge.
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewBounds_.size[a]);
    }
    SetContentAnchoredPosition(position);
}

// The velocity stays as LateUpdate last measured it, which is what the inertia glide starts from.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != 0) return;
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (!AxisEnabled(a)) {
                velocity_[a] = 0.0f;
                continue;
            }
            // Past an edge the spring takes over from inertia but starts with the current
            // velocity, so a fast glide runs on a little before it turns back.
            if (movementType_ == ScrollMovement::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity_, dt);
                velocity_[a] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a speed of 1000 falls to 135 after one second however many frames that
                // took. Speeds below 1 are cut to 0, since the decay alone would never reach it.
                velocity_[a] *= std::pow(decelerationRate_, dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        // The bounds still describe the position before this step, so the step is passed as the
        // delta and cut short at the edge.
        if (movementType_ == ScrollMovement::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Follows the drag's speed with smoothing, so one uneven frame doesn't decide the glide. A dt
    // of 0.02 takes in a fifth of the difference, and from 0.1 on the measured speed is used as it
    // is. This must come before lastPosition_ is overwritten below.
    if (dragging_ && inertia_ && dt > 0.0f) {
        const glm::vec2 measured = (content->AnchoredPosition() - lastPosition_) / dt;
        velocity_ += (measured - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    UpdateBounds();
    const glm::vec2 position = content->AnchoredPosition();
    const bool moved = !(viewBounds_ == lastViewBounds_) || !(contentBounds_ == lastContentBounds_) ||
                       position != lastPosition_;
    // Saved before the event is raised, so if a handler moves the content, the next frame sees
    // that as a new change.
    lastViewBounds_ = viewBounds_;
    lastContentBounds_ = contentBounds_;
    lastPosition_ = position;
    if (!reported_) {
        reported_ = true;  // the first frame only records where things are
        return;
    }
    if (moved) onValueChanged.Raise(NormalizedPosition());
}

// Makes the next LateUpdate record afresh, so changes made while the component was disabled are
// not reported.
void ScrollRect::OnEnable() {
    UIBehaviour::OnEnable();
    reported_ = false;
}

// Drops a drag in progress: further OnDrag calls are ignored until a new OnBeginDrag.
void ScrollRect::OnDisable() {
    UIBehaviour::OnDisable();
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
