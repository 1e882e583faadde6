#pragma once
// PetItem: one skill of the pet shown in the grow-up frame's pet view — the
// power-up it lengthens, the pet's clips, the level-up price and pips, and the
// level-up button (which answers only while the pet is owned). Owned by the
// grow-up frame's pet skill list.
#include <any>

#include "core/Enums.h"
#include "ui/GuiItem.h"

class PetItem : public GuiItem {
  public:
    const char* TypeName() const override { return "PetItem"; }

    struct Data {
        int petID = 0;
        ItemClipID skill = ItemClipID::ClipDoubleGold;
    };
    void InitPrefabItem(const std::any& data) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    // The level-up button: "Text_22214" at the cap, "Text_22213" when short, else one level.
    void LevelUp();

  protected:
    void Start() override;

  private:
    Data data_;
};
