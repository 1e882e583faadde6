#pragma once
// Toggle: an on/off control. A click flips isOn; its graphic (a check mark) is
// shown while it is on. onValueChanged is raised on every change, on and off,
// whoever makes it (a click, SetIsOn, its group turning it off); nothing is
// raised when the value stays. In a ToggleGroup at most one toggle is on:
// turning one on turns the others off first, and unless the group allows
// switching off, the last toggle on cannot be turned off (the request is
// refused and nothing is raised). Owned by its node.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    RUNNER_FIELDS_WITH_BASE(Selectable, isOn_, graphic_, group_);

  public:
    const char* TypeName() const override { return "Toggle"; }

    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    Graphic* CheckGraphic() const { return graphic_.Get(); }
    void SetCheckGraphic(Graphic* g);
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void ApplyStyle() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    // Sets the value without the group's rules (the group turning it off).
    void SetDirect(bool on, bool notify);
    void UpdateCheckGraphic();
    // The group, when it is active and takes part.
    ToggleGroup* ActiveGroup() const;

    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    Ref<ToggleGroup> registeredWith_;
};

}  // namespace engine
