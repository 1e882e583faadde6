/*
 * Keeps raw pointers to registered toggles and switches them so that one being on excludes the
 * rest. Turning off goes through SetDirect, which bypasses Toggle::Set and so does not re-enter
 * the group; only EnsureValidState turns a toggle on, through the ordinary path. Registration
 * order decides which toggle wins.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"
#include "platform/ui/UIStyles.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->IsOn(); });
}

bool ToggleGroup::AnyOtherOn(const Toggle* except) const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [&](const Toggle* t) { return t != except && t->IsOn(); });
}

// Appends to `out` without clearing it.
void ToggleGroup::ActiveToggles(std::vector<Toggle*>& out) const {
    for (Toggle* t : toggles_)
        if (t->IsOn()) out.push_back(t);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // By index: a listener may enable or disable toggles of this group.
    for (size_t i = 0; i < toggles_.size(); ++i)
        toggles_[i]->SetDirect(false, notify);
}

void ToggleGroup::EnsureValidState() {
    if (toggles_.empty()) return;
    if (!allowSwitchOff_ && !AnyTogglesOn()) {
        toggles_.front()->SetIsOn(true);
        return;
    }
    // With on, off, on the first stays, and the third goes off and notifies its listeners.
    Toggle* first = nullptr;
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i];
        if (!t->IsOn()) continue;
        if (!first)
            first = t;
        else
            t->SetDirect(false, true);
    }
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Both Toggle::OnEnable and Toggle::SetGroup register, so a repeated join must not add a
    // second entry.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (size_t i = 0; i < toggles_.size(); ++i)
        if (toggles_[i] != on) toggles_[i]->SetDirect(false, notify);
}

void ToggleGroup::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
