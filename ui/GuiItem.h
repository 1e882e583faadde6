#pragma once
// GuiItem: the base of every list entry (a shop good, a mission, an equipment
// slot, a reward). The component sits on the top node of an entry layout
// ("GUI/GuiItem/<Name>"); the list that made the copy owns it. An entry is
// bound to one data item by InitPrefabItem and refills itself there: InitGui
// builds its element index and calls OnStart and OnShowTextAndImage with it, so
// every binding refills the entry. A list hands its detail and delete windows
// to each entry it makes.
#include <any>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "ui/CommonTool.h"

class GuiItem : public engine::Component {
  public:
    using ElementDict = CommonTool::NodeDict;

    const char* TypeName() const override { return "GuiItem"; }

    virtual void OnStart(ElementDict& dict);
    virtual void OnShowTextAndImage(ElementDict& dict);
    // Binds the entry to one data item (empty in the base).
    virtual void InitPrefabItem(const std::any& data);
    virtual void InitDetailWin(engine::Node* detailWin);
    virtual void InitDeleteWin(engine::Node* deleteWin);

    void InitGui();
    const ElementDict& Elements() const { return elements_; }

  private:
    ElementDict elements_;
};
