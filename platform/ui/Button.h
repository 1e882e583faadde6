#pragma once
// Button: a control that raises onClick when it is clicked (pressed and
// released over it) while interactable. Frames connect their handlers to
// onClick and tell buttons apart by their node's name. Owned by its node.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    RUNNER_FIELDS_WITH_BASE(Selectable);

  public:
    const char* TypeName() const override { return "Button"; }

    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // A click from code (a keyboard shortcut, a script); ignored when not interactable.
    void Click();

  protected:
    void ApplyStyle() override;
};

}  // namespace engine
