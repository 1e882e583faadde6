#pragma once
// RewardItem: the list entry that shows one reward — the goods icon of its id,
// "x" and the count, and a label of its kind ("x2" for the doubling fragments,
// "400m", "+5%", "30s" for the props). Used by the reward frame, the mission
// entries and the main menu's final-reward panel; its list or frame owns it.
#include "economy/Reward.h"
#include "ui/GuiItem.h"

class RewardItem : public GuiItem {
  public:
    const char* TypeName() const override { return "RewardItem"; }

    Reward reward;

    // Takes a Reward.
    void InitPrefabItem(const std::any& data) override;
    void OnShowTextAndImage(ElementDict& dict) override;

    // The kind label of a reward id ("" for most).
    static const char* KindLabel(int id);
};
