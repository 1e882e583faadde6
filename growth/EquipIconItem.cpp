/*
 * Sorts a press on an icon into a tap, a hold or a scroll. OnPointerDown starts the press and
 * claims the shared current_, Update counts held_ until it becomes a hold, and enough sideways
 * travel ends it early. OnPointerUp, the drag handlers and OnDisable all end a press through
 * Release.
 */
#include "growth/EquipIconItem.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ScrollRect.h"

using namespace engine;

namespace {
ScrollRect* ListOf(const Node* icon) {
    const Node* parent = icon ? icon->Parent() : nullptr;
    return parent ? parent->GetComponentInParent<ScrollRect>() : nullptr;
}
}  // namespace

// At a canvas scale of 2, a 30 pixel move is 15 canvas units or 0.15 world units, past
// distanceThreshold. A scale of zero or less counts as 1, which avoids dividing by zero.
float EquipIconItem::MovedSideways(glm::vec2 screenPosition) const {
    const Canvas* canvas = GetNode()->GetComponentInParent<Canvas>();
    const float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
    const float units = std::fabs(screenPosition.x - pressPosition_.x) / (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f);
    return units / unitsPerWorldUnit;
}

void EquipIconItem::OnPointerDown(PointerEventData& e) {
    // A second finger on another icon is not a press while one is held.
    if (current_ && current_ != this) return;
    current_ = this;
    pressed_ = true;
    holding_ = moved_ = false;
    held_ = 0.0f;
    pressPosition_ = e.position;
}

void EquipIconItem::Update() {
    if (!pressed_ || holding_ || moved_) return;
    held_ += Time::DeltaTime();
    if (held_ < durationThreshold) return;
    holding_ = true;
    if (onHold) onHold(true);
}

void EquipIconItem::OnPointerUp(PointerEventData& e) {
    // Also returns for a finger whose press was refused, or whose press a drag has already
    // released.
    if (!pressed_) return;
    if (MovedSideways(e.position) > distanceThreshold) moved_ = true;
    const bool tap = !holding_ && !moved_ && held_ < durationThreshold;
    Release();
    if (tap && onTap) onTap();
}

// The flags are cleared before onHold(false) runs, so a callback that asks IsHolding or Pressed
// already sees the press ended.
void EquipIconItem::Release() {
    const bool wasHolding = holding_;
    pressed_ = holding_ = false;
    if (current_ == this) current_ = nullptr;
    if (wasHolding && onHold) onHold(false);
}

void EquipIconItem::OnInitializePotentialDrag(PointerEventData& e) {
    if (ScrollRect* list = ListOf(GetNode())) list->OnInitializePotentialDrag(e);
}

void EquipIconItem::OnBeginDrag(PointerEventData& e) {
    if (pressed_ && MovedSideways(e.position) > distanceThreshold) {
        moved_ = true;
        Release();
    }
    if (ScrollRect* list = ListOf(GetNode())) list->OnBeginDrag(e);
}

void EquipIconItem::OnDrag(PointerEventData& e) {
    // Dragged further than the threshold: no tap, and a tip on show goes.
    if (pressed_ && MovedSideways(e.position) > distanceThreshold) {
        moved_ = true;
        Release();
    }
    if (ScrollRect* list = ListOf(GetNode())) list->OnDrag(e);
}

void EquipIconItem::OnEndDrag(PointerEventData& e) {
    if (ScrollRect* list = ListOf(GetNode())) list->OnEndDrag(e);
}

void EquipIconItem::OnDisable() {
    // A page refilled or the frame closed mid-press: the press and its tip end.
    if (pressed_) Release();
}

// A stale current_ would make OnPointerDown turn away every other icon.
void EquipIconItem::OnDestroy() {
    // Never left behind as the pressed icon.
    if (current_ == this) current_ = nullptr;
}
