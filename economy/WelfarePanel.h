#pragma once
// WelfarePanel: the main menu's welfare panel ("GUI/GuiItem/WelfarePanel") with
// its two pages, the week of sign-in days with the sign-in button and the month
// card with its days left and its daily claim. The main menu makes it and owns
// it (a script opens it alone with `open-panel`); it refreshes after each claim
// and closes by hiding itself.
#include <vector>

#include "ui/GuiFrameWrapper.h"

class WelfarePanel : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "WelfarePanel"; }

    int curWelfareToggleIndex = -1;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;
    void OnToggleClick(engine::Toggle* tgl) override;
    void SelectPage(int index);
    void RefreshSignIn();
    void RefreshMonthCard();

  protected:
    void Start() override;

  private:
    std::vector<engine::Toggle*> toggles_;
};
