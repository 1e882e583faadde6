#pragma once
// The shop frame's entries (list entries, GuiItem): GoldItem a gold pack,
// PropItem a prop pack, FreeBoxItem the free box with its countdown and its
// advert and collect buttons, EndlessBoxItem one endless-box slot with its
// countdown. The shop frame owns them; EndlessBoxItem also serves the run's
// prepare frame, which passes its own fast-open prompt. Each entry wires its own
// button once and asks the GameManager to act; the rules are ShopController's.
#include <functional>
#include <string>

#include "economy/ShopInfo.h"
#include "ui/GuiItem.h"

namespace engine {
class Button;
}

// Formats seconds as hours:minutes:seconds, two digits each ("05:59:59").
std::string FormatCountdown(long long seconds);

class GoldItem : public GuiItem {
  public:
    const char* TypeName() const override { return "GoldItem"; }
    Gold gold;
    void InitPrefabItem(const std::any& data) override;
    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;

  private:
    bool wired_ = false;
};

class PropItem : public GuiItem {
  public:
    const char* TypeName() const override { return "PropItem"; }
    Prop prop;
    void InitPrefabItem(const std::any& data) override;
    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    // The icon label of a prop index: "400m", "+5%" or "30s".
    static const char* IconLabel(int propId);

  private:
    bool wired_ = false;
};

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
