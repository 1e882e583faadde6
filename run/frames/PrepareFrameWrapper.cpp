/*
 * Links the props panel, the currency counters and the endless-box slots to the game manager.
 * Start subscribes to the gold, diamond and shop events and then draws once, so later changes
 * arrive through ShowCurrencies and RefreshEndlessBoxes. A toggle tap goes through OnToggleClick
 * into props_, which keeps the reservations, and ends in a redraw. Nothing is paid here: the
 * ticked prop indexes reach the manager when the start button is tapped. The fast-open prompt
 * keeps its price in fastOpenBoxDiamond between being shown and being confirmed.
 */
#include "run/frames/PrepareFrameWrapper.h"

#include <string>

#include "core/GameManager.h"
#include "economy/EndlessBoxItem.h"
#include "economy/ShopController.h"
#include "economy/ShopFrameWrapper.h"
#include "online/SDKManagerCopy.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;

void PrepareFrameWrapper::Start() {
    id = GuiFrameID::PrepareFrameWrapper;
    InitGui();
    Subscribe(&GameManager::onGoldChanged, [this] { ShowCurrencies(); });
    Subscribe(&GameManager::onDiamondChanged, [this] { ShowCurrencies(); });
    Subscribe(&GameManager::onShopInfoChanged, [this] { RefreshEndlessBoxes(); });
    // The events report changes only, so the first values have to be drawn by hand. Both calls use
    // the texts, toggles and slots that OnStart gathers, so OnStart must have run by now.
    ShowCurrencies();
    RefreshEndlessBoxes();
}

void PrepareFrameWrapper::OnStart(ElementDict&) {
    goldText_ = ElementComponent<Text>("GoldCount_Text");
    diamondText_ = ElementComponent<Text>("DiamondCount_Text");
    props_.Collect(GetNode());
    for (int i = 0; i < EndlessBoxList::kSlotCount; ++i) {
        Node* n = Element("EndlessBoxItem_" + std::to_string(i));
        auto* slot = n ? n->GetComponent<EndlessBoxItem>() : nullptr;
        // A missing slot is skipped, so a position in endlessBoxItemList_ can differ from the
        // slot's own index: without slot 1, entry 1 of the list is slot 2. Use the slot's index to
        // identify a box.
        if (!slot) continue;
        slot->index = i;
        // The callback holds a plain pointer to this frame, so a slot must not call it after the
        // frame is gone.
        slot->showFastOpenTip = [this](int price) { ShowFastOpenTip(price); };
        endlessBoxItemList_.emplace_back(slot);
    }
    HideFastOpenTip();
}

void PrepareFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {{"StartRunBtn_Text", "Text_00092"},
                                                                     {"PrepareContentTitle", "Text_00093"},
                                                                     {"EndlessBoxTip", "Text_00095"},
                                                                     {"FastOpenAdvBtn_Text", "Text_00018"},
                                                                     {"FastOpenBuyBtn_Text", "Text_00017"}};
    for (const auto& [element, key] : kTexts)
        if (Text* t = ElementComponent<Text>(element)) gm->InitText(t, key);
    // The prop names depend on the toggles collected in OnStart; before that the list is empty and
    // this does nothing.
    props_.ShowNames();
}

void PrepareFrameWrapper::ShowCurrencies() {
    // The toggles' gold and masks follow the gold, and the gold line shows what
    // the reservations leave.
    props_.Refresh(goldText_.Get());
    GameManager* gm = GameManager::Instance();
    if (Text* t = diamondText_.Get(); t && gm) t->SetText(std::to_string(gm->TotalDiamond()));
}

void PrepareFrameWrapper::RefreshEndlessBoxes() {
    for (auto& ref : endlessBoxItemList_)
        if (EndlessBoxItem* e = ref.Get()) e->Refresh();
}

void PrepareFrameWrapper::ShowFastOpenTip(int price) {
    // Kept for FastOpenBuyBtn, which passes this price on when the player confirms.
    fastOpenBoxDiamond = price;
    GameManager* gm = GameManager::Instance();
    if (Node* n = Element("FastOpenBoxTipBg")) n->SetActive(true);
    // The advert button only where the build's channel offers adverts; masked
    // once the day's advert fast-opens are used up.
    const bool offered = SDKManagerCopy::Instance() ? SDKManagerCopy::Instance()->OpenAD : false;
    if (Node* n = Element("FastOpenAdvBtn")) n->SetActive(offered);
    // Greater than the maximum minus one means the maximum is reached. The mask is also hidden
    // when adverts are not offered, since its button is hidden then too.
    if (Node* n = Element("FastOpenAdvBtnMask"))
        n->SetActive(offered && ShopController::Instance().FastEndlessBoxCount() > ShopController::maxDailyFastOpens - 1);
    if (Text* t = ElementComponent<Text>("FastOpenBoxTip"); t && gm) gm->InitText(t, "Text_00014");
    if (Text* t = ElementComponent<Text>("FastOpenBoxDiamond_Text")) t->SetText("X" + std::to_string(price));
}

void PrepareFrameWrapper::HideFastOpenTip() {
    if (Node* n = Element("FastOpenBoxTipBg")) n->SetActive(false);
}

void PrepareFrameWrapper::OnToggleClick(Toggle* tgl) {
    GuiFrameWrapper::OnToggleClick(tgl);
    // A toggle outside the props panel gives -1 and changes no reservation.
    const int index = props_.IndexOf(tgl);
    if (index < 0) return;
    props_.OnToggle(index);
    // OnToggle changes only the reservations. One tick can alter what the other props can afford,
    // so the gold line and all toggles are redrawn.
    ShowCurrencies();
}

void PrepareFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    GameManager* gm = GameManager::Instance();
    if (!btn || !gm) return;
    // Buttons are told apart by node name, so renaming a node in the layout sends its tap to the
    // unknown-button branch at the end.
    const std::string& name = btn->GetNode()->Name();
    // The endless-box entries answer their own taps.
    if (name.starts_with("EndlessBoxItem_")) return;
    if (name == "StartRunBtn") {
        // The list is handed over before GoToParkour, so the run finds the props ticked now and
        // not an earlier selection.
        gm->PropIndexList = props_.propIndexList;
        gm->PlaySound(AudioID::ClickButton);
        gm->GoToParkour();
    } else if (name == "GoldDetailBg") {
        gm->PlaySound(AudioID::ClickButton);
        // The page is chosen through a static field because the shop frame is not at hand here; it
        // is set before the switch.
        ShopFrameWrapper::shopType = 1;
        gm->SwitchWrapper(GuiFrameID::ShopFrameWrapper);
    } else if (name == "FastOpenAdvBtn") {
        gm->PlaySound(AudioID::ClickButton);
        HideFastOpenTip();
        gm->FastOpenBoxWithAdv();
    } else if (name == "FastOpenBuyBtn") {
        gm->PlaySound(AudioID::ClickButton);
        HideFastOpenTip();
        gm->FastOpenBoxWithDiamond(fastOpenBoxDiamond);
    } else if (name == "CloseTip") {
        gm->PlaySound(AudioID::Back);
        HideFastOpenTip();
    } else if (name == "Back2Main") {
        gm->PlaySound(AudioID::Back);
        gm->SwitchWrapper(GuiFrameID::Null);
    } else if (name == PropToggles::MaskName(0) || name == PropToggles::MaskName(1) ||
               name == PropToggles::MaskName(2) || name == PropToggles::MaskName(3)) {
        gm->ShowCommonTip("Text_00033");
        gm->PlaySound(AudioID::ClickButton);
    } else {
        LogUnknownButton(btn);
        gm->PlaySound(AudioID::ClickButton);
    }
}
