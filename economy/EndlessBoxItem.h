#pragma once
// EndlessBoxItem: one endless-box slot — empty, waiting, ready to open, opening
// with its countdown (once a second on the server clock), or ready to collect;
// a tap starts, offers the fast-open prompt, says another box is opening, or
// collects. The shop frame owns it (the run's prepare frame may host one with
// its own prompt).
#include <functional>

#include "economy/ShopInfo.h"
#include "ui/GuiItem.h"

class EndlessBoxItem : public GuiItem {
  public:
    const char* TypeName() const override { return "EndlessBoxItem"; }
    int index = 0;  // the slot
    // Shows slot `index` of the stored slots.
    void Refresh();
    void OnStart(ElementDict& dict) override;
    // Offers to finish the opening box for this price (the hosting frame's prompt).
    std::function<void(int price)> showFastOpenTip;
    EndlessBoxStatus Status() const { return status_; }

  protected:
    void Update() override;

  private:
    void OnTap();
    void ShowTime(long long remaining);
    EndlessBoxStatus status_ = EndlessBoxStatus::Unavailable;
    bool wired_ = false;
    float tick_ = 0.0f;
};
