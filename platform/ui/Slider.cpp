/*
 * Keeps a number within a range and shows it by moving the anchors of the fill and the handle.
 * Values from code, from the pointer or after a changed range go through Set, which clamps,
 * ignores an unchanged value, then updates the visuals and raises the event. A pointer position
 * becomes a value by way of ClickRect, UpdateDrag and SetNormalizedValue; OnPointerDown fixes
 * grip_ for the drag that follows.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIStyles.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The bounds may be given in either order, but std::clamp needs lo <= hi.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    // The visuals move first, so a listener finds the handle already at the new value.
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

float Slider::NormalizedValue() const {
    if (maxValue_ == minValue_) return 0.0f;
    // Holds for a reversed range too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Needed even when the value stays, as Set then returns early: with value 5 and maximum 10,
    // moving the minimum from 0 to -10 shifts the position from 0.5 to 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
    fillRect_ = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    handleRect_ = rt;
    UpdateVisuals();
}

int Slider::AxisIndex() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = AxisIndex();
    if (RectTransform* fill = fillRect_.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (Reversed())
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Equal anchors pin the handle to one point along the axis; across it, the anchors span
        // the parent.
        lo[axis] = hi[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::ClickRect() const {
    if (RectTransform* h = handleRect_.Get())
        if (RectTransform* p = h->ParentRect()) return p;
    if (RectTransform* f = fillRect_.Get())
        if (RectTransform* p = f->ParentRect()) return p;
    return Rect();
}

void Slider::UpdateDrag(glm::vec2 screen) {
    RectTransform* area = ClickRect();
    if (!area) return;
    glm::vec2 local;
    if (!area->ScreenToLocal(screen, local)) return;
    const RectF& r = area->GetRect();
    const int axis = AxisIndex();
    if (r.size[axis] <= 0.0f) return;
    // With r.min -100, size 200, local 50 and grip 10 this is 140 / 200 = 0.7, or 0.3 once
    // reversed.
    float n = (local[axis] - grip_[axis] - r.min[axis]) / r.size[axis];
    if (Reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != 0 || !IsInteractable()) return;
    // A grip left from an earlier press would shift this one.
    grip_ = glm::vec2(0.0f);
    RectTransform* handle = handleRect_.Get();
    RectTransform* area = ClickRect();
    if (handle && area && handle->ContainsScreenPoint(e.position)) {
        // Pressed on the handle: keep the grip instead of jumping its centre to the finger.
        glm::vec2 local;
        if (area->ScreenToLocal(e.position, local)) {
            // The handle's centre is taken through both nodes' transforms, to be in the same space
            // as local.
            const glm::vec2 centre = glm::vec2(area->GetNode()->InverseTransformPoint(
                handle->GetNode()->TransformPoint(glm::vec3(handle->GetRect().Center(), 0.0f))));
            grip_ = local - centre;
        }
        // The value stays as it is until the pointer is dragged.
        return;
    }
    UpdateDrag(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    UpdateDrag(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without raising onValueChanged.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
