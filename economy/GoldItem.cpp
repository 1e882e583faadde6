/*
 * Fills a shop entry from one gold pack and buys that pack on a tap. InitPrefabItem stores the
 * pack before the elements are set up, because the texts and the button both read it.
 */
#include "economy/GoldItem.h"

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

void GoldItem::InitPrefabItem(const std::any& data) {
    // Data of another type gives a null pointer here, and the entry keeps the pack it had.
    if (const Gold* g = std::any_cast<Gold>(&data)) gold = *g;
    InitGui();
}

void GoldItem::OnStart(ElementDict& dict) {
    if (wired_) return;
    wired_ = true;
    Wire(this, dict, "GoldItemBtn", [](GoldItem* item) {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        // The pack is read at the tap, so a refilled entry sells its new one. Diamonds equal to
        // the cost are enough: 50 pass for a price of 50, 49 only bring the tip.
        if (gm->TotalDiamond() < item->gold.cost) {
            gm->ShowCommonTip("Text_00034");
            return;
        }
        gm->PlaySound(AudioID::ClickButton);
        gm->BuyGold(item->gold.id);
    });
}

void GoldItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (Node* n = Find(dict, "GoldItemIcon"))
        if (auto* img = n->GetComponent<Image>()) gm->InitImage(img, gold.icon);
    if (Text* t = TextOf(dict, "GoldItemTitle")) gm->InitText(t, gold.title);
    if (Text* t = TextOf(dict, "GoldItemDescription")) {
        std::string text = gm->GetLanguage("Text_00109");
        // Only the first "{0}" is replaced; a text without it is shown unchanged.
        if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(gold.rewardCount));
        t->SetText(text);
    }
    if (Text* t = TextOf(dict, "GoldItemBtn_Text")) t->SetText(std::to_string(gold.cost));
}
