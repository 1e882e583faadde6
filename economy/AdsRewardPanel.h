#pragma once
// AdsRewardPanel: the main menu's advert reward, as a panel over the current
// frame. It lists the prizes of "Data/AdsRewardInfo" with their counts and
// chances, says how many advert rewards are left today, and its advert button
// ("AdvImgBg") runs the advert reward (AdsController::PlayMainAdsReward): the
// allowance, the readiness check, the advert, the weighted draw and the credit.
// The button carries the red point and is hidden once the day's allowance is
// used up or when the channel offers no adverts; the prize just paid is shown
// under it. Made by Show() under the interface root, destroyed by its close
// button ("CloseAdsReward"); its layout is "GUI/GuiWrapper/AdsRewardPanel".
#include <string>

#include "ui/GuiFrameWrapper.h"

class AdsRewardPanel : public GuiFrameWrapper {
  public:
    static constexpr const char* kLayoutPath = "GUI/GuiWrapper/AdsRewardPanel";

    const char* TypeName() const override { return "AdsRewardPanel"; }

    // Opens the panel over the current frame (one at a time: an open panel is
    // refreshed instead); null without the interface root or the layout.
    static AdsRewardPanel* Show();
    // The open panel, or null.
    static AdsRewardPanel* Current();

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;

    // Shows today's allowance, the advert button and asks for its red point.
    void Refresh();
    void Close();

    // "200-500" for a range, "1" for a single count.
    static std::string CountText(int minCount, int maxCount);
    // A prize's chance in whole percent of the total weight ("40%"; "<1%" when
    // small but not 0).
    static std::string ChanceText(float weight, float totalWeight);

  protected:
    void Start() override;

  private:
    void BuildPrizeRows();
    void ShowPaidReward();
    void SetShown(const char* name, bool shown);
};
