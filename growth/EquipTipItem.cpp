/*
 * Shows one item of the equipment tip and animates its name while it is selected. InitPrefabItem
 * sets the id and OnShowTextAndImage draws the name, skill icon and pips from the item's current
 * state. Update then changes only the name's alpha, for as long as CurEquipID matches, and
 * OnDisable restores it.
 */
#include "growth/EquipTipItem.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "growth/EquipController.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
const char* const kSkillIcon[5] = {"Image_00100", "Image_00101", "Image_00102", "Image_00103", "Image_00104"};
}

// The tip window calls this again on entries it reuses, so the drawing below has to switch nodes
// off as well as on, or a previous item's icon or plus would remain.
void EquipTipItem::InitPrefabItem(const std::any& data) {
    if (const int* id = std::any_cast<int>(&data)) equipID_ = *id;
    InitGui();
}

void EquipTipItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    EquipInfo* info = gm ? gm->GetEquipInfo(equipID_) : nullptr;
    if (!info) return;
    auto node = [&](const std::string& n) -> Node* {
        auto it = dict.find(n);
        return it == dict.end() ? nullptr : it->second;
    };
    if (Node* n = node("EquipName"))
        if (auto* t = n->GetComponent<Text>()) {
            gm->InitText(t, info->name);
            const bool marked = info->isEquip || gm->CurEquipID() == equipID_;
            const float* c = marked ? kWorn : kOther;
            t->SetColor(glm::vec4(c[0], c[1], c[2], 1.0f));
        }
    // Both values are tested by name because a part without a skill has a negative skillID, which
    // a plain "at most 1" would let through.
    if (Node* n = node("SkillIcon_Text")) n->SetActive(info->skillID == 0 || info->skillID == 1);
    if (Node* n = node("SkillIconImg")) {
        n->SetActive(info->HasSkill());
        // Guards the array index, since items without a skill are listed here too.
        if (info->HasSkill())
            if (auto* i = n->GetComponent<Image>()) gm->InitImage(i, kSkillIcon[info->skillID]);
    }
    EquipController& equips = EquipController::Instance();
    const bool suitComplete = info->suitID >= 0 && equips.IsEquipAllSuit(info->suitID);
    const int shown = info->maxSkillLevel + info->maxSuitLevel;
    // With 5 skill and 3 suit levels, pips 0 to 4 stand at x 326 to 366, the plus at 376 and pips
    // 5 to 7 at 386 to 406; the remaining pips are hidden.
    for (int i = 0; i < 30; ++i) {
        char bg[32], on[32];
        std::snprintf(bg, sizeof bg, "LevelBg%02d", i);
        std::snprintf(on, sizeof on, "LevelOn%02d", i);
        Node* b = node(bg);
        if (!b) continue;
        // 10 units apart from x 326: the longest row (20 skill pips, the plus and 10
        // suit pips) ends at 631, clear of the skill icon (from 634).
        const int slot = i < info->maxSkillLevel ? i : i + 1;
        b->SetActive(i < shown);
        if (auto* rt = b->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(glm::vec2(326 + slot * 10, 0));
        if (auto* img = b->GetComponent<Image>())
            gm->InitImage(img, suitComplete || i < info->maxSkillLevel ? "Image_00111" : "Image_00110");
        if (Node* o = node(on)) {
            o->SetActive(i < info->CombinedLevel());
            if (auto* img = o->GetComponent<Image>())
                gm->InitImage(img, suitComplete || i < info->curSkillLevel ? "Image_00112" : "Image_00113");
        }
    }
    if (Node* plus = node("PlusBg")) {
        plus->SetActive(info->suitID >= 0);
        if (auto* rt = plus->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(glm::vec2(326 + info->maxSkillLevel * 10, 0));
    }
}

void EquipTipItem::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->CurEquipID() != equipID_) return;
    auto it = Elements().find("EquipName");
    if (it == Elements().end()) return;
    auto* t = it->second->GetComponent<Text>();
    if (!t) return;
    // The selected item's name pulses: 0.2 plus the clock's ping-pong between 0 and 1.
    const double k = std::fmod(Time::TimeSinceStart(), 2.0);
    // At 3.5 seconds k is 1.5 and ping 0.5, giving an alpha of 0.7. The cap at 1 holds the name
    // opaque while k runs from 0.8 to 1.2, and the lowest alpha is 0.2.
    const float ping = static_cast<float>(k < 1.0 ? k : 2.0 - k);
    glm::vec4 c = t->Color();
    c.a = std::min(1.0f, 0.2f + ping);
    t->SetColor(c);
}

void EquipTipItem::OnDisable() {
    // Opaque again once hidden.
    auto it = Elements().find("EquipName");
    // The name element can be absent, so it is looked up with a check as in Update. Only the alpha
    // is reset below; the green or grey stays as it was drawn.
    if (it == Elements().end()) return;
    if (auto* t = it->second->GetComponent<Text>()) {
        glm::vec4 c = t->Color();
        c.a = 1.0f;
        t->SetColor(c);
    }
}
