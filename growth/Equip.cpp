/*
 * Shows one item for sale and handles its taps, holds and purchase. The cell keeps only the item's
 * id and looks the EquipInfo up through GameManager for each use, so it holds no pointer into a
 * table that may be rebuilt. InitPrefabItem sets the id before InitGui, and Start connects the
 * icon and buy button to TryOn, ShowTip and Buy.
 */
#include "growth/Equip.h"

#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "growth/EquipIconItem.h"
#include "growth/EquipTipWindow.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

void Equip::Start() {
    const auto& dict = Elements();
    // A quick tap tries the item on; a half-second hold shows its tip until released.
    if (auto it = dict.find("Icon_"); it != dict.end())
        if (auto* icon = it->second->GetComponent<EquipIconItem>()) {
            icon->onTap = [this] { TryOn(); };
            icon->onHold = [this](bool show) { ShowTip(show); };
        }
    if (auto it = dict.find("EquipBuyBtn"); it != dict.end())
        if (auto* b = it->second->GetComponent<Button>()) b->onClick.Add([this] { Buy(); });
}

void Equip::InitPrefabItem(const std::any& data) {
    // A payload that is not an int keeps the former id, which is -1 at first.
    if (const int* id = std::any_cast<int>(&data)) equipID_ = *id;
    GetNode()->SetName(std::to_string(equipID_));
    InitGui();
}

void Equip::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    EquipInfo* info = gm ? gm->GetEquipInfo(equipID_) : nullptr;
    if (!info) return;
    auto node = [&](const char* n) -> Node* {
        auto it = dict.find(n);
        return it == dict.end() ? nullptr : it->second;
    };
    if (Node* n = node("Own")) n->SetActive(info->unlock);
    if (Node* n = node("EquipBuyBtn")) n->SetActive(!info->unlock);
    if (Node* n = node("EquipOn")) n->SetActive(info->isEquip);
    if (Node* n = node("Name"))
        if (auto* t = n->GetComponent<Text>()) gm->InitText(t, info->name);
    if (Node* n = node("Price"))
        if (auto* t = n->GetComponent<Text>()) t->SetText(std::to_string(info->price));
    if (Node* n = node("Icon_"))
        if (auto* i = n->GetComponent<Image>()) gm->InitImage(i, info->icon);
    if (Node* n = node("Own"))
        if (auto* i = n->GetComponent<Image>()) gm->InitImage(i, "Image_00150");
    char currency[32];
    // Padding to four digits gives "Image_10001" for price type 1 and "Image_10000" for any other
    // type.
    std::snprintf(currency, sizeof currency, "Image_1%04d", info->priceType == 1 ? 1 : 0);
    if (Node* n = node("CurrencyIcon"))
        if (auto* i = n->GetComponent<Image>()) gm->InitImage(i, currency);
}

void Equip::InitDetailWin(Node* detailWin) {
    detailWin_ = detailWin;
}

void Equip::ShowTip(bool show) {
    GameManager* gm = GameManager::Instance();
    EquipInfo* info = gm ? gm->GetEquipInfo(equipID_) : nullptr;
    Node* win = detailWin_.Get();
    if (!info || !win) return;
    // Hiding comes before the skill test, so a release closes the window even when this item would
    // not have opened it.
    if (!show) {
        EquipTipWindow::Hide(win);
        return;
    }
    // Only items that lengthen a power-up have something to tell.
    if (!info->HasSkill()) return;
    auto it = Elements().find("Icon_");
    EquipTipWindow::Show(win, "FittingRoom", equipID_, it == Elements().end() ? nullptr : it->second,
                         EquipTipWindow::Place::UpperRight);
}

void Equip::TryOn() {
    // Ownership is not checked here: selecting an item is open to those the player has yet to buy.
    if (GameManager* gm = GameManager::Instance()) {
        gm->PlaySound(AudioID::ClickButton);
        gm->SelectEquip(equipID_);
    }
}

void Equip::Buy() {
    GameManager* gm = GameManager::Instance();
    EquipInfo* info = gm ? gm->GetEquipInfo(equipID_) : nullptr;
    if (!info || info->unlock) return;
    gm->PlaySound(AudioID::ClickButton);
    // Other types must be stopped here, because the balance and tip choices below treat everything
    // except 0 as diamonds.
    if (info->priceType != 0 && info->priceType != 1) {
        Log::Info("Money Type Error!");
        return;
    }
    const int balance = info->priceType == 0 ? gm->TotalGold() : gm->TotalDiamond();
    // A balance equal to the price is enough: 100 buys an item priced 100, while 99 shows the tip.
    if (balance < info->price) {
        gm->ShowCommonTip(info->priceType == 0 ? "Text_00033" : "Text_00034");
        return;
    }
    // The callback captures a copy of the id rather than this, so it does not depend on the cell
    // still existing when the player confirms.
    const int id = equipID_;
    // PurchaseEquip refuses an item already owned, so a second confirmation
    // (a double tap) cannot charge twice.
    gm->ShowCommonTip("Text_00036", false, [id] {
        if (GameManager* m = GameManager::Instance()) m->PurchaseEquip(id);
    }, [] {});
}
