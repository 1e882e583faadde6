#pragma once
// RewardFrameWrapper: the overlay that pops up whenever rewards are paid
// (GameManager::ShowRewardTip opens it over the current frame). It shows the box
// artwork of the BoxType, then the rewards one by one — for a box each flies from
// the centre to its entry — and for the brick box offers to buy another. While
// it is open the runner ignores taps. The frame registry owns it; it destroys
// itself on close.
#include <vector>

#include "core/Enums.h"
#include "economy/Reward.h"
#include "platform/core/Coroutine.h"
#include "ui/GuiFrameWrapper.h"

class RewardItem;

class RewardFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "RewardFrameWrapper"; }

    // Shows these rewards (init: the first call, which also sets up the frame).
    // Before the frame has started the call is kept and made when it starts.
    void InitReward(const std::vector<Reward>& rewards, BoxType type, bool init);

    void OnButtonClick(engine::Button* btn) override;
    void OnShowTextAndImage(ElementDict& dict) override;

    // The buy-again button is busy.
    bool isLock = false;
    const std::vector<Reward>& Rewards() const { return rewards_; }
    BoxType Type() const { return type_; }
    // The rewards that have landed in their entries.
    int Landed() const { return landed_; }

  protected:
    void Start() override;

  private:
    engine::Routine RevealInOrder();
    engine::Routine FlyIn();
    void ShowEntry(size_t i, bool shown);
    void SetRunnerMask(bool masked);

    std::vector<Reward> rewards_;
    BoxType type_ = BoxType::None;
    bool pending_ = false;
    bool started_ = false;
    int landed_ = 0;
    std::vector<engine::Ref<RewardItem>> entries_;
    engine::CoroutineHandle reveal_{};
    bool revealing_ = false;
};
