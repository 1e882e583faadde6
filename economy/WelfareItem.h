#pragma once
// WelfareItem: one day of the sign-in page (seven on the welfare panel, which
// owns them): "Day N", the reward's icon and count, and the claimed mark.
#include "economy/Welfare.h"
#include "ui/GuiItem.h"

class WelfareItem : public GuiItem {
  public:
    const char* TypeName() const override { return "WelfareItem"; }

    Welfare welfare;

    // Takes a Welfare entry.
    void InitPrefabItem(const std::any& data) override;
    void OnShowTextAndImage(ElementDict& dict) override;
};
