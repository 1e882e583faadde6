/*
 * Copies in one reward and draws its icon, count and kind label. It has no input handling of its
 * own, and can be bound again at any time with another reward.
 */
#include "economy/RewardItem.h"

#include "core/GameManager.h"
#include "economy/Goods.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

void RewardItem::InitPrefabItem(const std::any& data) {
    if (const Reward* r = std::any_cast<Reward>(&data)) reward = *r;
    InitGui();
}

const char* RewardItem::KindLabel(int id) {
    switch (id) {
        case 3:
        case 4: return "x2";
        case 8: return "400m";
        case 9:
        case 10: return "+5%";
        case 11: return "30s";
        default: return "";
    }
}

void RewardItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    auto find = [&dict](const char* name) -> Node* {
        auto it = dict.find(name);
        return it == dict.end() ? nullptr : it->second;
    };
    if (Node* n = find("RewardIcon")) {
        // An id without goods leaves the image as it was, so a reused entry would keep its earlier
        // icon.
        const Goods* goods = gm->GetGoods(reward.id);
        if (auto* img = n->GetComponent<Image>(); img && goods) gm->InitImage(img, goods->icon);
    }
    if (Node* n = find("RewardCount"))
        if (auto* t = n->GetComponent<Text>()) t->SetText("x" + std::to_string(reward.count));
    // Written even when the label is empty: an entry going from id 8 to id 0 must lose its "400m".
    if (Node* n = find("RewardIcon_Text"))
        if (auto* t = n->GetComponent<Text>()) t->SetText(KindLabel(reward.id));
}
