#pragma once
// GoldItem: the shop's entry of one gold pack — its icon, title, the gold it
// gives and its price in diamonds; its button buys it. The shop frame owns it.
#include "economy/ShopInfo.h"
#include "ui/GuiItem.h"

class GoldItem : public GuiItem {
  public:
    const char* TypeName() const override { return "GoldItem"; }
    Gold gold;
    void InitPrefabItem(const std::any& data) override;
    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;

  private:
    bool wired_ = false;
};
