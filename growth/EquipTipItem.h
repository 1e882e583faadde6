#pragma once
// EquipTipItem: one item in the grow-up frame's equipment tip — its name (green
// when worn or selected, grey otherwise; the selected item's name pulses), the
// power-up it lengthens and its level pips. Owned by the tip window's list.
#include <any>

#include "ui/GuiItem.h"

class EquipTipItem : public GuiItem {
  public:
    const char* TypeName() const override { return "EquipTipItem"; }

    void InitPrefabItem(const std::any& data) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void Update() override;
    void OnDisable() override;

    static constexpr float kWorn[3] = {0.16862746f, 0.6392157f, 0.105882354f};
    static constexpr float kOther[3] = {0.44705883f, 0.44705883f, 0.44705883f};

  private:
    int equipID_ = -1;
};
