/*
 * Turns pointer events, the control's own flag and the canvas groups' verdict into one state, and
 * shows that state as a tint or a sprite on a target graphic. Setters and event handlers store
 * their value and then call UpdateTransition, which works the look out again from scratch. tinted_
 * remembers which graphic was changed last, so that it can be restored when the target changes or
 * the control is disabled.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIStyles.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    UpdateTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetNode());
}

void Selectable::SetTransition(SelectableTransition t) {
    transition_ = t;
    UpdateTransition();
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic_.Get()) return g;
    return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    UpdateTransition();
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    UpdateTransition();
}

void Selectable::SetSprites(const SpriteState& s) {
    spriteState_ = s;
    UpdateTransition();
}

// The order of the tests sets the priority: a control that can't be used shows Disabled even under
// a pressed pointer. A press dragged off the control shows Normal, and Pressed again if the
// pointer returns before release, because pointerDown_ is kept meanwhile.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateTransition();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    pointerDown_ = true;
    UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    pointerDown_ = false;
    UpdateTransition();
}

// groupsAllow_ serves only to notice a change and skip needless updates; the state itself asks
// CanvasGroup through IsInteractable.
void Selectable::SetGroupsAllowInteraction(bool allowed) {
    if (allowed == groupsAllow_) return;
    groupsAllow_ = allowed;
    UpdateTransition();
}

void Selectable::OnEnable() {
    UIBehaviour::OnEnable();
    groupsAllow_ = CanvasGroup::AllowsInteraction(GetNode());
    UpdateTransition();
}

void Selectable::OnDisable() {
    UIBehaviour::OnDisable();
    // Forgotten here so that the control doesn't come back highlighted or pressed when it is
    // enabled again.
    pointerInside_ = pointerDown_ = false;
    // A disabled control leaves its graphic as it found it.
    if (Graphic* g = tinted_.Get()) {
        g->SetTint(glm::vec4(1.0f));
        if (auto* image = dynamic_cast<Image*>(g)) image->SetOverrideSprite(nullptr);
    }
    tinted_.Reset();
}

// Does nothing while the component is disabled or inactive; values set in that time are shown when
// OnEnable calls it. The Disabled look therefore comes from the interactable flag or the canvas
// groups, not from a disabled component.
void Selectable::UpdateTransition() {
    if (!IsActiveAndEnabled()) return;
    Graphic* g = TargetGraphic();
    // The target has changed since the last call, so the old graphic gets its neutral look back
    // before it is let go.
    if (Graphic* old = tinted_.Get(); old && old != g) {
        old->SetTint(glm::vec4(1.0f));
        if (auto* image = dynamic_cast<Image*>(old)) image->SetOverrideSprite(nullptr);
    }
    tinted_ = g;
    if (!g) return;
    const State state = CurrentState();
    // White and no sprite are the neutral values. Both are applied below whatever the transition,
    // so switching from one kind to another, or to None, clears what the earlier one left.
    glm::vec4 tint(1.0f);
    std::shared_ptr<const Sprite> sprite;
    if (transition_ == SelectableTransition::ColorTint) {
        switch (state) {
            case State::Normal:
                tint = colors_.normalColor;
                break;
            case State::Highlighted:
                tint = colors_.highlightedColor;
                break;
            case State::Pressed:
                tint = colors_.pressedColor;
                break;
            case State::Disabled:
                tint = colors_.disabledColor;
                break;
        }
        // Scales alpha as well as colour: a multiplier of 0.5 turns the default pressed colour
        // into 0.39 grey at half opacity.
        tint *= colors_.colorMultiplier;
    } else if (transition_ == SelectableTransition::SpriteSwap) {
        switch (state) {
            case State::Normal:
                break;
            case State::Highlighted:
                sprite = spriteState_.highlightedSprite.Shared();
                break;
            case State::Pressed:
                sprite = spriteState_.pressedSprite.Shared();
                break;
            case State::Disabled:
                sprite = spriteState_.disabledSprite.Shared();
                break;
        }
    }
    g->SetTint(tint);
    if (auto* image = dynamic_cast<Image*>(g)) image->SetOverrideSprite(std::move(sprite));
}

void Selectable::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
