#pragma once
// PropItem: the shop's entry of one prop pack — the prop's icon and label,
// title, how many are owned, what it does, and its price in gold; its button
// buys it. The shop frame owns it.
#include "economy/ShopInfo.h"
#include "ui/GuiItem.h"

class PropItem : public GuiItem {
  public:
    const char* TypeName() const override { return "PropItem"; }
    Prop prop;
    void InitPrefabItem(const std::any& data) override;
    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    // The icon label of a prop index: "400m", "+5%" or "30s".
    static const char* IconLabel(int propId);

  private:
    bool wired_ = false;
};
