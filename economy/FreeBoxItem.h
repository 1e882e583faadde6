#pragma once
// FreeBoxItem: the free box on the shop's box page — its countdown to the next
// box (once a second on the server clock), or its advert or collect button with
// the red mark. The shop frame owns it; the frame handles its two buttons.
#include "ui/GuiItem.h"

class FreeBoxItem : public GuiItem {
  public:
    const char* TypeName() const override { return "FreeBoxItem"; }
    // Reads the stored free box and shows what it allows now.
    void Refresh();
    void OnShowTextAndImage(ElementDict& dict) override;
    long long Remaining() const { return remaining_; }

  protected:
    void Update() override;

  private:
    void ShowTime();
    long long remaining_ = 0;
    float tick_ = 0.0f;
};
