#pragma once
// Equip: one item on a page of the fitting room — icon, name, price with its
// currency, owned and worn marks, the buy button. Tapping the icon selects the
// item (trying it on); the buy button runs the single purchase with its
// balance tips and confirmation. Owned by the fitting room's list.
#include <any>

#include "ui/GuiItem.h"

class Equip : public GuiItem {
  public:
    const char* TypeName() const override { return "Equip"; }

    void InitPrefabItem(const std::any& data) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    int EquipID() const { return equipID_; }
    void TryOn();
    void Buy();

  protected:
    void Start() override;

  private:
    int equipID_ = -1;
};
