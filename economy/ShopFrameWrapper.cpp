/*
 * Runs the shop screen: three tabbed pages, the currency counters and the prompt for finishing a
 * box early. OnStart collects the entries once, and from then on RefreshTab fills the visible page
 * from ShopController. Button presses go to the GameManager's shop operations, and their results
 * come back as events that redraw the counters or the current page. Nothing is therefore redrawn
 * directly after a purchase. The current page number, counted from 1, is shared by the tab handler
 * and the refresh.
 */
#include "economy/ShopFrameWrapper.h"

#include "economy/ShopController.h"
#include "economy/EndlessBoxItem.h"
#include "economy/FreeBoxItem.h"
#include "economy/GoldItem.h"
#include "economy/PropItem.h"
#include "online/SDKManagerCopy.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/CommonTool.h"
#include "ui/GuiController.h"

using namespace engine;

namespace {
// Which page each toggle shows, by its name.
constexpr const char* kToggles[] = {"ShopToggle_Gold", "ShopToggle_Tool", "ShopToggle_Treasure"};
}  // namespace

void ShopFrameWrapper::Start() {
    id = GuiFrameID::ShopFrameWrapper;
    InitGui();
}

// The order matters: the entries and toggles are gathered before a tab is chosen, because choosing
// one leads to RefreshTab, which fills the gathered entries.
void ShopFrameWrapper::OnStart(ElementDict&) {
    Subscribe(&GameManager::onGoldChanged, [this] { ShowCounters(); });
    Subscribe(&GameManager::onDiamondChanged, [this] { ShowCounters(); });
    Subscribe(&GameManager::onBrickChanged, [this] { ShowCounters(); });
    Subscribe(&GameManager::onShopInfoChanged, [this] { RefreshTab(); });
    Subscribe(&GameManager::onShopItemBuySucceeded, [] {
        if (GameManager* gm = GameManager::Instance()) gm->ShowCommonTip("Text_00056");
    });
    GameManager* gm = GameManager::Instance();
    // The pack entries, one per pack of each page.
    auto fill = [gm](Node* grid, const char* item, const std::vector<std::any>& page, auto& list) {
        // Without a grid or a GameManager the list stays empty, and RefreshTab then has nothing to
        // fill on that page.
        if (!grid || !gm) return;
        for (size_t i = 0; i < page.size(); ++i) {
            Node* entry = gm->GetGuiItem(item);
            if (!entry) return;
            entry->SetName(std::string(item) + "_" + std::to_string(i));
            entry->SetParent(grid, false);
            using Entry = std::remove_pointer_t<decltype(list.front().Get())>;
            // The component type comes from the list's element type. The front() call stands
            // inside decltype and is not run, so an empty list does no harm.
            if (auto* e = entry->GetComponent<Entry>()) list.emplace_back(e);
        }
    };
    const ShopController& shop = ShopController::Instance();
    fill(Element("ShopGoldGrid"), "GoldItem", shop.GetShopData(1), goldItems_);
    fill(Element("ShopPropGrid"), "PropItem", shop.GetShopData(2), propItems_);
    if (Node* n = Element("FreeBoxItem")) freeBox_ = n->GetComponent<FreeBoxItem>();
    for (int i = 0; i < EndlessBoxList::kSlotCount; ++i) {
        Node* n = Element("EndlessBoxItem_" + std::to_string(i));
        auto* slot = n ? n->GetComponent<EndlessBoxItem>() : nullptr;
        if (!slot) continue;
        // The slot gets its own number and not its place in endlessBoxes_. The two differ once an
        // earlier slot is missing: without slot 1, slot 2 sits at place 1.
        slot->index = i;
        slot->showFastOpenTip = [this](int price) { ShowFastOpenTip(price); };
        endlessBoxes_.emplace_back(slot);
    }
    for (const char* name : kToggles)
        if (Toggle* t = ElementComponent<Toggle>(name)) toggles_.push_back(t);
    if (Node* n = Element("FastOpenBoxTipBg")) n->SetActive(false);
    if (Node* n = Element("ShopSwitchMask")) n->SetActive(false);
    ShowCounters();
    // All toggles are switched off silently first, so turning one on below is a real change and
    // reaches OnToggleClick, which selects the page.
    for (Toggle* t : toggles_)
        t->SetIsOnWithoutNotify(false);
    // shopType counts from 1. With three toggles, 0 or 4 falls back to page 1, which keeps the
    // index tab - 1 inside the list.
    const int tab = shopType >= 1 && shopType <= static_cast<int>(toggles_.size()) ? shopType : 1;
    if (!toggles_.empty())
        toggles_[static_cast<size_t>(tab - 1)]->SetIsOn(true);
    else
        SelectTab(tab);
}

void ShopFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"ShopTitle", "Text_00051"},          {"ShopToggle_Gold_Text", "Text_00053"},
        {"ShopToggle_Tool_Text", "Text_00054"}, {"ShopToggle_Treasure_Text", "Text_00055"},
        {"BrickBoxTitle", "Text_00096"},      {"BrickBoxDetail", "Text_00097"},
        {"FreeBoxTitle", "Text_00059"},       {"FreeBoxDetail", "Text_00098"},
        {"FreeBoxGetBtn_Text", "Text_00021"}, {"FreeBoxAdvBtn_Text", "Text_00018"},
        {"EndlessBoxTitle", "Text_00099"},    {"EndlessBoxTip", "Text_00095"},
        {"FastOpenAdvBtn_Text", "Text_00018"}, {"FastOpenBuyBtn_Text", "Text_00017"},
        };
    for (auto [name, key] : kTexts)
        if (auto* t = ElementComponent<Text>(name)) gm->InitText(t, key);
    // Taken from the constant that BuyBrickBox charges, so the price shown and the price paid
    // cannot drift apart.
    if (auto* t = ElementComponent<Text>("BrickBoxBtn_Text")) t->SetText(std::to_string(ShopController::brickBoxCost));
}

// Reads all three amounts afresh, so any one currency event brings every counter up to date.
void ShopFrameWrapper::ShowCounters() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* t = ElementComponent<Text>("GoldCount_Text")) t->SetText(std::to_string(gm->TotalGold()));
    if (auto* t = ElementComponent<Text>("DiamondCount_Text")) t->SetText(std::to_string(gm->TotalDiamond()));
    if (auto* t = ElementComponent<Text>("BrickCount_Text")) t->SetText(std::to_string(gm->TotalBrick()));
}

void ShopFrameWrapper::OnToggleClick(Toggle* tgl) {
    // A toggle being switched off is ignored; only the one switched on picks a page. The loop
    // below also skips the page already shown, so it is not masked and refreshed again.
    if (!tgl || !tgl->IsOn()) return;
    for (size_t i = 0; i < toggles_.size(); ++i)
        if (toggles_[i] == tgl && static_cast<int>(i) + 1 != curToggleIndex) SelectTab(static_cast<int>(i) + 1);
}

Routine ShopFrameWrapper::HideSwitchMask() {
    co_await NextFrame();
    co_await NextFrame();
    // The mask is looked up after the waits instead of being held as a pointer across the frames.
    if (Node* n = Element("ShopSwitchMask")) n->SetActive(false);
}

void ShopFrameWrapper::SelectTab(int index) {
    if (Node* n = Element("ShopSwitchMask")) {
        // Two frames of mask, so the switch's own tap reaches nothing below.
        n->SetActive(true);
        StartCoroutine(HideSwitchMask());
    }
    // Must be set before the refresh, which reads it to decide what to show.
    curToggleIndex = index;
    RefreshTab();
}

void ShopFrameWrapper::RefreshTab() {
    // The treasure page is the last tab, so its number is the toggle count, or 3 when no toggles
    // were found.
    const int last = toggles_.empty() ? 3 : static_cast<int>(toggles_.size());
    if (Node* n = Element("ShopTreasureBg")) n->SetActive(curToggleIndex == last);
    if (Node* n = Element("ShopGoldScrollRect")) n->SetActive(curToggleIndex == 1);
    if (Node* n = Element("ShopPropScrollRect")) n->SetActive(curToggleIndex == 2);
    const ShopController& shop = ShopController::Instance();
    if (curToggleIndex == last) {
        if (FreeBoxItem* f = freeBox_.Get()) {
            // The free box's elements are collected on first need, since Refresh is about to work
            // on them.
            if (f->Elements().empty()) f->InitGui();
            f->Refresh();
        }
        for (auto& ref : endlessBoxes_)
            if (EndlessBoxItem* e = ref.Get()) e->Refresh();
    } else if (curToggleIndex == 1) {
        const std::vector<std::any> page = shop.GetShopData(1);
        // Stops at the shorter of entries and packs, so a table that changed length since OnStart
        // cannot be read past its end.
        for (size_t i = 0; i < goldItems_.size() && i < page.size(); ++i)
            if (GoldItem* g = goldItems_[i].Get()) g->InitPrefabItem(page[i]);
    } else if (curToggleIndex == 2) {
        // The page keeps the shop's display order, so entry 1 shows the pack with id 3, not id 1.
        const std::vector<std::any> page = shop.GetShopData(2);
        for (size_t i = 0; i < propItems_.size() && i < page.size(); ++i)
            if (PropItem* p = propItems_[i].Get()) p->InitPrefabItem(page[i]);
    }
}

void ShopFrameWrapper::ShowFastOpenTip(int price) {
    // Kept for the buy button, which passes it on when pressed. The controller works out the price
    // again at that moment, so this figure is not what gets charged.
    fastOpenBoxDiamond = price;
    GameManager* gm = GameManager::Instance();
    if (Node* n = Element("FastOpenBoxTipBg")) n->SetActive(true);
    // Without the SDK manager no advert is offered, and both the button and its mask stay hidden.
    const bool offered = SDKManagerCopy::Instance() ? SDKManagerCopy::Instance()->OpenAD : false;
    if (Node* n = Element("FastOpenAdvBtn")) n->SetActive(offered);
    // The mask appears once four adverts were used that day. It is set only when the prompt opens,
    // and FastOpenBoxWithAdv checks the allowance again.
    if (Node* n = Element("FastOpenAdvBtnMask"))
        n->SetActive(offered && ShopController::Instance().FastEndlessBoxCount() > ShopController::maxDailyFastOpens - 1);
    if (auto* t = ElementComponent<Text>("FastOpenBoxTip"); t && gm) gm->InitText(t, "Text_00014");
    if (auto* t = ElementComponent<Text>("FastOpenBoxDiamond_Text")) t->SetText("X" + std::to_string(price));
}

void ShopFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    const std::string& name = btn->GetNode()->Name();
    // The entries handle their own buttons.
    if (name.starts_with("EndlessBoxItem_") || name == "GoldItemBtn" || name == "PropItemBtn") return;
    auto hideTip = [this] {
        if (Node* n = Element("FastOpenBoxTipBg")) n->SetActive(false);
    };
    if (name == "CloseShop" || name == "CloseTip") {
        gm->PlaySound(AudioID::Back);
    } else {
        gm->PlaySound(AudioID::ClickButton);
    }
    if (name == "GoldDetailBg") {
        if (!toggles_.empty()) toggles_.front()->SetIsOn(true);
    } else if (name == "BrickDetailBg") {
        // The brick box is on the treasure page, which RefreshTab takes to be the last toggle.
        if (!toggles_.empty()) toggles_.back()->SetIsOn(true);
    } else if (name == "BrickBoxBtn") {
        // Nothing is bought until the player confirms. The confirm action runs later, so it
        // captures nothing and looks the GameManager up again.
        gm->ShowCommonTip(
            "Text_00100", false,
            [] {
                if (GameManager* m = GameManager::Instance()) m->BuyBrickBox(true);
            },
            nullptr);
    } else if (name == "FreeBoxAdvBtn") {
        gm->SeeFreeBoxAdv();
    } else if (name == "FreeBoxGetBtn") {
        gm->GetFreeBoxRewards();
    } else if (name == "FastOpenBuyBtn") {
        // The prompt goes first, so a tip or reward frame raised by the operation does not appear
        // together with it.
        hideTip();
        gm->FastOpenBoxWithDiamond(fastOpenBoxDiamond);
    } else if (name == "FastOpenAdvBtn") {
        hideTip();
        gm->FastOpenBoxWithAdv();
    } else if (name == "CloseTip") {
        hideTip();
    } else if (name == "CloseShop") {
        GuiController& gui = GuiController::Instance();
        // Opened over the run or the fitting room: only this frame goes.
        if (gui.CurWrapper() != GetNode() && (gm->IsWrapperActive(GuiFrameID::RunFrameWrapper) ||
                                             gm->IsWrapperActive(GuiFrameID::FittingRoomFrameWrapper))) {
            Engine::Current().Destroy(GetNode());
            // Sets time back to normal speed, since the screen underneath carries on without being
            // started again.
            Time::SetTimeScale(1.0f);
            gm->onFittingRoomChanged.Raise();
        } else {
            gm->SwitchWrapper(GuiFrameID::Null);
        }
    } else {
        LogUnknownButton(btn);
    }
}
