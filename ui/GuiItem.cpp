/*
 * Rebuilds an entry's element index and then runs the two fill hooks with it; the base hooks do
 * nothing.
 */
#include "ui/GuiItem.h"

void GuiItem::InitGui() {
    elements_ = CommonTool::InitNodeDict(GetNode());
    OnStart(elements_);
    OnShowTextAndImage(elements_);
}

void GuiItem::OnStart(ElementDict&) {}
void GuiItem::OnShowTextAndImage(ElementDict&) {}
void GuiItem::InitPrefabItem(const std::any&) {}
void GuiItem::InitDetailWin(engine::Node*) {}
void GuiItem::InitDeleteWin(engine::Node*) {}
