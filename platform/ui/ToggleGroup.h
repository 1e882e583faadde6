#pragma once
// ToggleGroup: keeps at most one of its toggles on (tabs, choices). Toggles
// join it through their group field while they are enabled. With
// allowSwitchOff the one toggle on may be turned off, leaving none on;
// without it, when the group starts, the first toggle is turned on if none is,
// and only the first stays on if several are. Owned by its node.
#include <vector>

#include "platform/ui/UIBehaviour.h"

namespace engine {

class Toggle;

class ToggleGroup final : public UIBehaviour {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour, allowSwitchOff_);

  public:
    const char* TypeName() const override { return "ToggleGroup"; }

    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    bool AnyTogglesOn() const;
    // Whether a toggle other than `except` is on.
    bool AnyOtherOn(const Toggle* except) const;
    // The toggles on, in the order they joined.
    void ActiveToggles(std::vector<Toggle*>& out) const;
    const std::vector<Toggle*>& Toggles() const { return toggles_; }
    // Turns every toggle off, even without allowSwitchOff (a frame resetting its tabs).
    void SetAllTogglesOff(bool notify = true);
    // Applies the rules above to the toggles as they are.
    void EnsureValidState();

    // --- used by Toggle ---
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // `on` was turned on: the others go off.
    void NotifyToggleOn(Toggle* on, bool notify);

  protected:
    void Start() override { EnsureValidState(); }
    void ApplyStyle() override;

  private:
    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;  // joined and enabled; each leaves when disabled
};

}  // namespace engine
