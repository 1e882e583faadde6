#pragma once
// MissionPanel: the main menu's daily-missions panel ("GUI/GuiItem/MissionPanel"):
// the day's completion rate and bar, the final reward's preview and claim, the
// claim-all button and the recycling list of mission entries. The main menu
// makes it and owns it (a script opens it alone with `open-panel`); it refreshes
// on every claim while open and closes by hiding itself.
#include <vector>

#include "economy/Mission.h"
#include "ui/GuiFrameWrapper.h"

class MissionPanel : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "MissionPanel"; }

    // Missions whose reward can be claimed, from the last refresh.
    std::vector<Mission> missionCompleteList;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;
    void RefreshMission();
    void ShowFinalRewardPanel();

  protected:
    void Start() override;
    float initOffsetMax_ = 640.0f;
};
