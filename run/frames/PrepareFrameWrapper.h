#pragma once
// PrepareFrameWrapper: the frame before a run. The player ticks props for the
// coming run (an owned copy reserved, or its gold price), sees the gold left
// after the reservations and the diamonds, and starts the run: the ticked props
// go to the manager's PropIndexList, the run frame pays for them and uses them
// when the run starts. Props ticked and left by going back are neither used
// nor paid. Under the props it shows the row of endless boxes won in earlier
// runs (the shop's own entries) with their fast-open prompt, and its gold
// counter leads to the shop's gold page. Created and destroyed by the frame
// registry.
#include <vector>

#include "platform/core/Ref.h"
#include "run/frames/PropToggles.h"
#include "ui/GuiFrameWrapper.h"

namespace engine {
class Text;
}
class EndlessBoxItem;

class PrepareFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "PrepareFrameWrapper"; }

    int fastOpenBoxDiamond = 0;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;
    void OnToggleClick(engine::Toggle* tgl) override;

    const PropToggles& Props() const { return props_; }
    const std::vector<engine::Ref<EndlessBoxItem>>& EndlessBoxItems() const { return endlessBoxItemList_; }

    // Shows every slot of the stored endless-box list.
    void RefreshEndlessBoxes();
    // The fast-open prompt for the opening box at this diamond price.
    void ShowFastOpenTip(int price);

  protected:
    void Start() override;

  private:
    void ShowCurrencies();
    void HideFastOpenTip();
    PropToggles props_;
    std::vector<engine::Ref<EndlessBoxItem>> endlessBoxItemList_;
    engine::Ref<engine::Text> goldText_, diamondText_;
};
