#pragma once
// FittingRoomFrameWrapper: the fitting room (GuiFrameID 11). The current role
// stands large under the grow-up role camera; one page per part type lists its
// items (owned first). Tapping an item tries it on (an owned one is worn at
// once), a buy button buys one item, the buy-all button buys every tried-on item
// not owned; the arrows step through the roles; the role-switch button goes back
// to the grow-up frame and the back button to the main menu, asking first to buy
// what is tried on and not owned. The role and camera it makes are destroyed on
// the way to the main menu.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "ui/GuiFrameWrapper.h"

struct EquipInfo;

class FittingRoomFrameWrapper : public GuiFrameWrapper {
    RUNNER_FIELDS_WITH_BASE(GuiFrameWrapper, leftArrow, rigthArrow);

  public:
    const char* TypeName() const override { return "FittingRoomFrameWrapper"; }

    // The page (part type - 1) the frame opens on.
    static inline int equipType = 0;
    static constexpr float moveTime = 0.3f;
    static constexpr glm::vec3 posInFittingRoom{0.0f, -400.8f, 3.0f};
    // The role-switch arrows swing this far toward the role and back, each way in this long.
    static constexpr float arrowSwing = 100.0f, arrowSwingTime = 1.0f;

    // The two role-switch arrow images (set in the layout).
    engine::Ref<engine::Node> leftArrow, rigthArrow;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;
    // The six part-type toggles: the one switched on fills its page.
    void OnToggleClick(engine::Toggle* tgl) override;

    engine::Node* Role() const { return role_.Get(); }
    int Page() const { return page_; }
    // The tried-on items not owned, and their prices per currency.
    const std::vector<EquipInfo*>& UnlockEquipList() const { return unlockEquipList_; }
    int BuyAllGold() const { return totalGold_; }
    int BuyAllDiamond() const { return totalDiamond_; }
    bool IsSwitching() const { return isLock_; }
    // The panels are sliding in or out.
    bool IsSliding() const { return sliding_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    enum class Prompter { BuyAll, Close, RoleSwitch };
    void RefreshCounters();
    void FillPage(int page, bool resize);
    void RefreshToggleIcons();
    void RefreshRole();
    bool AnyModelNotOwned();
    void ComputeBuyAll();
    void ShowPrompt(Prompter by);
    void PromptAnswer(bool confirm);
    bool BuyAll();
    void ToGrowUp();
    void ToMainMenu();
    void SwitchRole(bool left);
    engine::Routine MoveRole(engine::Ref<engine::Node> role, glm::vec3 from, float fromScale);
    // The title, role-switch button and list (mirrored in y), the two toggle
    // columns and the buy-all button (mirrored in x), with where the layout puts them.
    struct SlidePanel {
        engine::Ref<engine::Node> node;
        glm::vec2 home{0.0f}, away{0.0f};
    };
    void CollectSlidePanels();
    void SlideAt(float k);
    engine::Routine SlideIn();
    engine::Routine SlideOutToGrowUp();
    engine::Routine SwingArrow(engine::Ref<engine::Node> arrow, float dx);
    engine::Routine ArriveRole(engine::Ref<engine::Node> role, engine::Ref<engine::Node> old, bool left);

    engine::Ref<engine::Node> role_, camera_;
    std::vector<EquipInfo*> unlockEquipList_;
    int totalGold_ = 0, totalDiamond_ = 0;
    int page_ = 0;
    bool isLock_ = false;
    bool sliding_ = false, leaving_ = false;
    std::vector<SlidePanel> slidePanels_;
    Prompter prompter_ = Prompter::BuyAll;
};
