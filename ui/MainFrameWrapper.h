#pragma once
// MainFrameWrapper: the main menu (frame id MainFrameWrapper), the hub shown over
// the park after login and whenever the player comes back to the park. It shows
// the currencies, the best score and the bonuses, marks pending rewards with red
// points and leads everywhere: the prepare frame, the race, the park's building
// mode, the grow-up frame (equipment or pets), the fitting room, the shop, the
// advert reward, the trailer and its own settings panel. It hosts the missions
// and welfare panels (their own components, made from their list-entry layouts
// and wired by themselves). The frame registry owns it; its panels are children.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Coroutine.h"
#include "ui/GuiFrameWrapper.h"

class MainFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "MainFrameWrapper"; }

    // Main-menu adverts rewarded per day; the entry hides from this count on.
    static constexpr int kMaxMainAds = 8;

    // The system browser; tests replace it to see what would be opened.
    static inline std::function<bool(std::string_view)> openUrl;

    // True for an address the trailer entry may open: http or https with a host
    // and nothing that is not printable ASCII. The address comes from a server
    // reply, so nothing else (file:, javascript:, an app scheme) is handed on.
    static bool IsWebAddress(std::string_view url);

    // The building-mode entry was used during this frame's life.
    bool isLock = false;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;

    void ShowCounters();
    void RefreshRedPoints();
    // The advert entry: hidden without adverts or from kMaxMainAds on.
    void RefreshAdvEntry();
    void ShowSetUp(bool shown);
    void OpenPanel(const char* layout);
    // Whether the panel made from this layout is shown.
    bool IsPanelShown(const char* layout) const;

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine GrowUpLoop();
    engine::Routine GrowUpBounce();
    void ShowSoundMarks();
    void OpenVideo();
    void MaskPlayer(bool masked);

    bool masked_ = false;
};
