#pragma once
// ShopFrameWrapper: the shop (frame id ShopFrameWrapper). It shows the three
// currencies and, on three tabs, the gold packs, the prop packs and the box page
// (the free box, the brick box and the row of endless-box slots) with the
// fast-open prompt of an opening box. It is opened as the current frame or over
// another one (the run, the fitting room). The frame registry owns it; its
// entries are its children. The rules behind every entry are ShopController's.
#include <vector>

#include "platform/core/Ref.h"
#include "ui/GuiFrameWrapper.h"

class GoldItem;
class PropItem;
class FreeBoxItem;
class EndlessBoxItem;

class ShopFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "ShopFrameWrapper"; }

    // The tab to open by toggle index: 1 gold packs, 2 prop packs, 3 the box page.
    static inline int shopType = 1;

    int curToggleIndex = -1;
    int fastOpenBoxDiamond = 0;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;
    void OnToggleClick(engine::Toggle* tgl) override;

    // Shows tab index (1 to 3) and fills it.
    void SelectTab(int index);
    void RefreshTab();
    void ShowCounters();
    // The fast-open prompt for this price.
    void ShowFastOpenTip(int price);

    const std::vector<engine::Ref<GoldItem>>& GoldEntries() const { return goldItems_; }
    const std::vector<engine::Ref<PropItem>>& PropEntries() const { return propItems_; }

  protected:
    void Start() override;

  private:
    engine::Routine HideSwitchMask();

    std::vector<engine::Toggle*> toggles_;
    std::vector<engine::Ref<GoldItem>> goldItems_;
    std::vector<engine::Ref<PropItem>> propItems_;
    engine::Ref<FreeBoxItem> freeBox_;
    std::vector<engine::Ref<EndlessBoxItem>> endlessBoxes_;
};
