#pragma once
// EquipItem: one worn skill part in the grow-up frame's role view — its icon,
// the power-up it lengthens, the player's skill clips of that kind, the level-up
// price, the level pips (skill levels, then suit levels after the plus) and the
// level-up button with its refusals. Owned by the grow-up frame's equipment list.
#include <any>

#include "growth/EquipInfo.h"
#include "platform/core/Ref.h"
#include "ui/GuiItem.h"

namespace engine {
class Button;
}

class EquipItem : public GuiItem {
  public:
    const char* TypeName() const override { return "EquipItem"; }

    void InitPrefabItem(const std::any& data) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    int EquipID() const { return equipID_; }
    // The level-up button: a refusal's tip, or the effect and one level.
    void LevelUp();
    // The tip window the icon opens (the frame's "GrowUpEquipTipBg").
    void InitDetailWin(engine::Node* detailWin) override;
    // The icon: selects the item and shows its suit (or the item alone) in the tip.
    void ShowTip();

  protected:
    void Start() override;

  private:
    int equipID_ = -1;
    engine::Ref<engine::Node> detailWin_;
};
