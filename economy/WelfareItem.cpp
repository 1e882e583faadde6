/*
 * Fills one sign-in cell from a Welfare entry. The entry is stored before InitGui runs, and
 * OnShowTextAndImage then draws from that stored copy. Elements are looked up by name, and a
 * missing one is skipped without affecting the others.
 */
#include "economy/WelfareItem.h"

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

void WelfareItem::InitPrefabItem(const std::any& data) {
    // The pointer form of any_cast gives null for another payload type instead of throwing, so the
    // previous entry stays and is shown again.
    if (const Welfare* w = std::any_cast<Welfare>(&data)) welfare = *w;
    InitGui();
}

void WelfareItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    auto find = [&dict](const char* name) -> Node* {
        auto it = dict.find(name);
        return it == dict.end() ? nullptr : it->second;
    };
    if (Node* n = find("SignInDay_Text"))
        if (auto* t = n->GetComponent<Text>()) {
            std::string text = gm->GetLanguage("Text_00074");
            // SignInDay counts from 0, so 0 is shown as 1. A text without the placeholder is shown
            // unchanged.
            if (size_t at = text.find("{0}"); at != std::string::npos)
                text.replace(at, 3, std::to_string(gm->SignInDay(welfare.id) + 1));
            if (gm->GetFont()) t->SetFont(gm->GetFont());
            t->SetText(text);
        }
    if (Node* n = find("SignInCount"))
        if (auto* t = n->GetComponent<Text>()) t->SetText("x" + std::to_string(welfare.rewardCount));
    if (Node* n = find("SignInIcon")) {
        const Goods* goods = gm->GetGoods(welfare.rewardID);
        if (auto* img = n->GetComponent<Image>(); img && goods) gm->InitImage(img, goods->icon);
    }
    if (Node* n = find("SignInReceived_Img"))
        if (auto* img = n->GetComponent<Image>()) gm->InitImage(img, "Image_00072");
    if (Node* n = find("SignInReceived")) n->SetActive(gm->IsSignIn(welfare.id));
}
