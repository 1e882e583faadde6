#pragma once
// ShowcaseRow: the list entry of the list showcase scene — a row that shows
// its data index with a localized caption, so that a long recycling list can be
// looked at (and scrolled by a scenario script) in both languages.
#include <any>
#include <string>

#include "ui/GuiItem.h"

class ShowcaseRow : public GuiItem {
  public:
    const char* TypeName() const override { return "ShowcaseRow"; }
    void InitPrefabItem(const std::any& data) override;

  private:
    std::string caption_;
};
