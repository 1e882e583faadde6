#pragma once
// Equip: one item on a page of the fitting room — icon, name, price with its
// currency, owned and worn marks, the buy button. Tapping the icon selects the
// item (trying it on), holding it shows the item's tip window (its suit or the
// part alone) until released; the buy button runs the single purchase with its
// balance tips and confirmation. Owned by the fitting room's list.
#include <any>

#include "platform/core/Ref.h"
#include "ui/GuiItem.h"

class Equip : public GuiItem {
  public:
    const char* TypeName() const override { return "Equip"; }

    void InitPrefabItem(const std::any& data) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    int EquipID() const { return equipID_; }
    // The fitting room's tip window ("FittingRoomEquipTipBg").
    void InitDetailWin(engine::Node* detailWin);
    void TryOn();
    void ShowTip(bool show);
    void Buy();

  protected:
    void Start() override;

  private:
    int equipID_ = -1;
    engine::Ref<engine::Node> detailWin_;
};
