#pragma once
// Mask: clips everything below it to its rectangle (drawing and hits alike).
// Clipping is rectangular — the screen bounds of the rectangle, intersected
// with the masks above — which is what the interface's scroll views and panels
// need; the mask's own graphic is drawn unless showMaskGraphic is off (it then
// still takes pointers). Owned by its node.
#include "platform/ui/UIBehaviour.h"

namespace engine {

class Mask final : public UIBehaviour {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour, showMaskGraphic_);

  public:
    const char* TypeName() const override { return "Mask"; }

    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) {
        if (v != showMaskGraphic_) NotifyChanged();
        showMaskGraphic_ = v;
    }

  private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
