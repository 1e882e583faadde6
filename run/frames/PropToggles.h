#pragma once
// PropToggles: the four prop toggles of a props panel, shared by the prepare
// frame and the run frame's in-run panel. Ticking a toggle reserves one owned
// copy of the prop or, with none owned, its price in gold; unticking releases
// it. The panel shows the gold left after the reservations, each prop's owned
// count and price, and covers a prop the player can neither take from stock
// nor afford with its mask button ("InvincibleToggleMask", "GoldToggleMask",
// "ScoreToggleMask", "SprintToggleMask"). Owned by its frame; it keeps Refs to
// the frame's elements only.
//
// The prop prices, names and summaries come from the shop's prop table
// ("Data/ShopPropsInfo", row = prop index) through the game manager.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace engine {
class Node;
class Text;
class Toggle;
}  // namespace engine

class PropToggles {
  public:
    static constexpr int kPropCount = 4;
    // The colour of an affordable price (a calm blue); an unaffordable one is outlined red.
    static constexpr float kPriceColor[3] = {0.24313726f, 0.5176471f, 1.0f};

    // The gold price of prop `index` from the shop's prop table; 0 for an index it lacks.
    static int Cost(int index);
    // The mask button's name of prop `index`.
    static std::string_view MaskName(int index);

    // Takes every toggle under `panel` (hidden ones too) in hierarchy order: prop
    // index = position. Unticks them without notifying and clears the reservations.
    void Collect(engine::Node* panel);
    // The toggle's prop index, or -1 when it is not one of these.
    int IndexOf(const engine::Toggle* toggle) const;
    // After toggle `index` changed: reserve or release, then refresh.
    void OnToggle(int index);
    // Redraws the counts, prices and masks, and `goldText` (the unreserved gold)
    // when given.
    void Refresh(engine::Text* goldText);
    // Unticks everything (without notifying) and clears the reservations.
    void Clear();
    // Fills each toggle's name and summary ("PropName_Text…", "PropSummary_Text…")
    // from the prop table's text keys.
    void ShowNames();

    // Gold the ticked props reserve; owned copies they reserve, by prop index;
    // the ticked indexes in ticking order.
    int tempGold = 0;
    std::array<int, kPropCount> tempCount{};
    std::vector<int> propIndexList;
    std::vector<engine::Ref<engine::Toggle>> propToggleList;

  private:
    int FreeGold() const;
};
