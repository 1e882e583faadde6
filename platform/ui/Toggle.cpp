/*
 * Guards an on/off value and mirrors it in the alpha of a check graphic. Set asks the active group
 * whether the change is allowed, then has it turn the others off; the group answers through
 * SetDirect, which skips those rules and so does not call back into the group. registeredWith_
 * records which group holds this pointer, so leaving works even after group_ has changed.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIStyles.h"

namespace engine {

ToggleGroup* Toggle::ActiveGroup() const {
    ToggleGroup* g = group_.Get();
    return g && g->IsActiveAndEnabled() && IsActiveAndEnabled() ? g : nullptr;
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = ActiveGroup();
    if (g && !on && !g->AllowSwitchOff() && !g->AnyOtherOn(this)) return;  // the last one on stays on
    isOn_ = on;
    UpdateCheckGraphic();
    // The others go off (and say so) before this one says it is on.
    if (g && on) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::SetDirect(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateCheckGraphic();
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::SetCheckGraphic(Graphic* g) {
    graphic_ = g;
    UpdateCheckGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    // The old group must drop its raw pointer before the new one is recorded; a null `group`
    // simply leaves.
    if (ToggleGroup* old = registeredWith_.Get()) old->UnregisterToggle(this);
    registeredWith_.Reset();
    group_ = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        registeredWith_ = group;
        // A toggle that joins while on wins over the members already on.
        if (isOn_ && ActiveGroup()) group->NotifyToggleOn(this, true);
    }
}

void Toggle::UpdateCheckGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetVisibleAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        registeredWith_ = g;
    }
    UpdateCheckGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = registeredWith_.Get()) g->UnregisterToggle(this);
    registeredWith_.Reset();
}

void Toggle::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
