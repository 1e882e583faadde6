#pragma once
// MissionItem: the entry of one of the day's missions in the mission list (a
// recycling list of the main menu's mission panel, which owns it): its
// description, progress "3/5", its rewards in RewardItem children, and a go or
// claim button, or the claimed mark. One tap an entry: it locks after the first.
#include "economy/Mission.h"
#include "ui/GuiItem.h"

class MissionItem : public GuiItem {
  public:
    const char* TypeName() const override { return "MissionItem"; }

    Mission mission;
    bool isLock = false;

    // Takes a Mission.
    void InitPrefabItem(const std::any& data) override;
    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;

  private:
    void OnTap();
    bool wired_ = false;
};
