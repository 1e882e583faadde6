#pragma once
// PrepareFrameWrapper: the frame before a run. The player ticks props for the
// coming run (an owned copy reserved, or its gold price), sees the gold left
// after the reservations and the diamonds, and starts the run: the ticked props
// go to the manager's PropIndexList, the run frame pays for them and uses them
// when the run starts. Props ticked and left by going back are neither used
// nor paid. Created and destroyed by the frame registry.
#include "run/frames/PropToggles.h"
#include "ui/GuiFrameWrapper.h"

namespace engine {
class Text;
}

class PrepareFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "PrepareFrameWrapper"; }

    int fastOpenBoxDiamond = 0;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;
    void OnToggleClick(engine::Toggle* tgl) override;

    const PropToggles& Props() const { return props_; }

  protected:
    void Start() override;

  private:
    void ShowCurrencies();
    PropToggles props_;
    engine::Ref<engine::Text> goldText_, diamondText_;
};
