/*
 * Switches the free box between a countdown and its buttons. Refresh reads the remaining time into
 * remaining_; while that is above 0, Update rereads it each second, and at 0 it calls Refresh once
 * to bring up the buttons.
 */
#include "economy/FreeBoxItem.h"

#include "core/GameManager.h"
#include "data/UserController.h"
#include "economy/EntryTools.h"
#include "economy/Goods.h"
#include "economy/ShopController.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace entry_tools;

void FreeBoxItem::OnShowTextAndImage(ElementDict&) {
    Refresh();
}

void FreeBoxItem::Refresh() {
    const ElementDict& dict = Elements();
    const ShopController& shop = ShopController::Instance();
    const FreeBox box = shop.PlayerFreeBox();
    remaining_ = shop.FreeBoxRemainTime();
    const bool available = remaining_ <= 0;
    // Once the time is up, hasSeenAdv picks exactly one button: advert before it is seen, collect
    // after.
    SetShown(dict, "FreeBoxAdvBtn", available && !box.hasSeenAdv);
    SetShown(dict, "FreeBoxGetBtn", available && box.hasSeenAdv);
    SetShown(dict, "FreeBoxTime", !available);
    // The mark stays hidden until the advert check answers, so an old one cannot linger.
    SetShown(dict, "FreeBoxRedPoint", false);
    ShowTime();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    Ref<FreeBoxItem> ref(this);
    // The answer may arrive later, hence the Ref; it uses the availability found by this Refresh.
    gm->IsAdsReady([ref, available](bool ready) {
        FreeBoxItem* item = ref.Get();
        if (!item) return;
        SetShown(item->Elements(), "FreeBoxRedPoint", ready && available);
        SetShown(item->Elements(), "FreeBoxAdvBtnMask", !ready);
    });
}

void FreeBoxItem::ShowTime() {
    if (Text* t = TextOf(Elements(), "FreeBoxTime")) t->SetText(FormatCountdown(remaining_));
}

void FreeBoxItem::Update() {
    if (remaining_ <= 0) return;
    // Once a second, from the server clock.
    tick_ += Time::UnscaledDeltaTime();
    if (tick_ < 1.0f) return;
    tick_ = 0.0f;
    remaining_ = ShopController::Instance().FreeBoxRemainTime();
    if (remaining_ <= 0)
        Refresh();
    else
        ShowTime();
}
