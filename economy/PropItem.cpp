/*
 * Shows one prop pack and buys it with gold. The pack is copied in before InitGui, and the
 * button's handler reads it from the item at the time of the tap, so an entry given another pack
 * sells the one it now holds. The gold check here only decides between a tip and the purchase
 * call; the purchase itself is GameManager's.
 */
#include "economy/PropItem.h"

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

void PropItem::InitPrefabItem(const std::any& data) {
    if (const Prop* p = std::any_cast<Prop>(&data)) prop = *p;
    InitGui();
}

// RewardItem::KindLabel gives the same texts to reward ids 8 to 11, so a changed label has to be
// changed in both places.
const char* PropItem::IconLabel(int propId) {
    switch (propId) {
        case 0: return "400m";
        case 3: return "30s";
        case 1:
        case 2: return "+5%";
        default: return "";
    }
}

void PropItem::OnStart(ElementDict& dict) {
    if (wired_) return;
    wired_ = true;
    Wire(this, dict, "PropItemBtn", [](PropItem* item) {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        // Gold equal to the cost is enough: 500 gold buys a pack of 500. A refused tap shows the
        // tip without the click sound.
        if (gm->TotalGold() < item->prop.cost) {
            gm->ShowCommonTip("Text_00033");
            return;
        }
        gm->PlaySound(AudioID::ClickButton);
        gm->BuyProp(item->prop.id);
    });
}

void PropItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Node* n = Find(dict, "PropItemIcon")) {
        const Goods* goods = gm->GetGoods(prop.rewardID);
        if (auto* img = n->GetComponent<Image>(); img && goods) gm->InitImage(img, goods->icon);
    }
    if (Text* t = TextOf(dict, "PropItemTitle")) gm->InitText(t, prop.title);
    if (Text* t = TextOf(dict, "PropItemDescription01")) {
        // Reward ids 8 to 11 map to prop indexes 0 to 3, so id 10 reads the count at index 2. Any
        // other id shows 0 and never reaches the lookup with an index out of that range.
        const int owned = prop.rewardID >= 8 && prop.rewardID <= 11
                              ? UserController::Instance().GetTotalPropCount(prop.rewardID - 8)
                              : 0;
        std::string text = gm->GetLanguage("Text_00006");
        const std::string n = "<color=red>" + std::to_string(owned) + "</color>";
        // Replaces the first "{0}", three characters long, with the count in red; a text without
        // the placeholder is shown unchanged.
        if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, n);
        t->SetText(text);
    }
    if (Text* t = TextOf(dict, "PropItemDescription02")) gm->InitText(t, prop.summary);
    if (Text* t = TextOf(dict, "PropItemBtn_Text")) t->SetText(std::to_string(prop.cost));
    if (Text* t = TextOf(dict, "PropItemIcon_Text")) t->SetText(IconLabel(prop.id));
}
