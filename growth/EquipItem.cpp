/*
 * Fills one equipment row from the item that equipID_ names and handles its two buttons.
 * InitPrefabItem stores the id, and every other step looks the item up again through GameManager,
 * so the row keeps no copy of levels or prices. OnShowTextAndImage writes the texts, images and
 * pips, ShowTip opens the tip window handed over by InitDetailWin, and LevelUp asks for a refusal
 * before it raises the skill.
 */
#include "growth/EquipItem.h"

#include <string>

#include "core/GameManager.h"
#include "growth/EquipController.h"
#include "growth/EquipTipWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// Both arrays are indexed by skillID and must stay in the same order; a new power-up kind needs an
// entry in each.
const char* const kSkillIcon[5] = {"Image_00100", "Image_00101", "Image_00102", "Image_00103", "Image_00104"};
const char* const kSkillText[5] = {"Text_00026", "Text_00027", "Text_00028", "Text_00029", "Text_00030"};
// The pips' row: the first pip's centre and the distance between two, so that
// the longest row (20 skill pips, the plus, 10 suit pips) ends clear of the
// level-up button's icon.
constexpr float kPipX = 170.0f;
constexpr float kPipStep = 18.0f;

// Null when the name is missing or its node lacks the component, so callers skip that element and
// still fill the others.
template <class T>
T* Find(const GuiItem::ElementDict& dict, const std::string& name) {
    auto it = dict.find(name);
    return it == dict.end() ? nullptr : it->second->GetComponent<T>();
}
Node* FindNode(const GuiItem::ElementDict& dict, const std::string& name) {
    auto it = dict.find(name);
    return it == dict.end() ? nullptr : it->second;
}
}  // namespace

void EquipItem::Start() {
    if (auto* b = Find<Button>(Elements(), "LevelUpBtn")) b->onClick.Add([this] { LevelUp(); });
    if (auto* b = Find<Button>(Elements(), "EquipIcon_")) b->onClick.Add([this] { ShowTip(); });
}

void EquipItem::InitDetailWin(Node* detailWin) {
    detailWin_ = detailWin;
}

void EquipItem::ShowTip() {
    GameManager* gm = GameManager::Instance();
    EquipInfo* info = gm ? gm->GetEquipInfo(equipID_) : nullptr;
    Node* win = detailWin_.Get();
    if (!info || !win) return;
    gm->PlaySound(AudioID::ClickButton);
    // Selected before the tip is filled, because EquipTipItem chooses its name colour by comparing
    // its id with CurEquipID.
    gm->SelectEquip(equipID_);
    // The suit's items with how many are worn, or the item alone, at the icon's lower right.
    EquipTipWindow::Show(win, "GrowUp", equipID_, FindNode(Elements(), "EquipIcon_"), EquipTipWindow::Place::LowerRight);
}

void EquipItem::InitPrefabItem(const std::any& data) {
    // The pointer form of any_cast gives null for a value that is not an int, and the earlier id
    // then stays. The id has to be set before InitGui, since the content is looked up by it.
    if (const int* id = std::any_cast<int>(&data)) equipID_ = *id;
    InitGui();
}

void EquipItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    EquipInfo* info = gm ? gm->GetEquipInfo(equipID_) : nullptr;
    // A negative skillID must stop here, as it indexes the icon and text arrays below.
    if (!info || !info->HasSkill()) return;
    const int kind = info->skillID;
    const int clips = gm->GetTotalSkillCount(kind);
    if (auto* t = Find<Text>(dict, "OwnCount")) {
        std::string f = gm->GetLanguage("Text_00031");
        // The 3 is the length of "{0}"; a text without the placeholder is shown unchanged.
        if (auto p = f.find("{0}"); p != std::string::npos) f.replace(p, 3, std::to_string(clips));
        t->SetText(f);
    }
    if (auto* t = Find<Text>(dict, "LevelUpBtn_Text"))
        t->SetText(std::to_string(gm->GetEquipSkillPrice(info->CombinedLevel())));
    if (auto* i = Find<Image>(dict, "EquipIcon_Img")) gm->InitImage(i, info->icon);
    if (auto* i = Find<Image>(dict, "SkillIcon")) gm->InitImage(i, kSkillIcon[kind]);
    if (auto* i = Find<Image>(dict, "LevelUpBtn_Img")) gm->InitImage(i, kSkillIcon[kind]);
    // Only kinds 0 and 1, the double gold and double score power-ups, carry the extra text on
    // their icons.
    for (const char* n : {"SkillIcon_Text", "LevelUpBtn_Img_Text"})
        if (Node* x = FindNode(dict, n)) x->SetActive(kind <= 1);
    if (auto* t = Find<Text>(dict, "Level_Description"))
        // Sizes at which the longest English line ("Forest Sneakers: Longer
        // Double Gold") still fits the row on one line.
        t->SetText("<size=34>" + gm->GetLanguage(info->name) + ": </size><size=28>" +
                   gm->GetLanguage(kSkillText[kind]) + "</size>");
    EquipController& equips = EquipController::Instance();
    if (Node* red = FindNode(dict, "EquipRedPoint")) red->SetActive(equips.CanLevelUp(*info, clips));

    // Pips: the skill levels, a plus, then the suit levels.
    const bool suitComplete = info->suitID >= 0 && equips.IsEquipAllSuit(info->suitID);
    // With 20 skill and 10 suit levels, pip 19 stands in slot 19 at x 512, the plus at 530, pip 20
    // in slot 21 at 548 and pip 29 in slot 30 at 710.
    const int shown = info->maxSkillLevel + info->maxSuitLevel;
    for (int i = 0; i < 30; ++i) {
        char bg[32], on[32];
        std::snprintf(bg, sizeof bg, "LevelBg%02d", i);
        std::snprintf(on, sizeof on, "LevelOn%02d", i);
        Node* b = FindNode(dict, bg);
        if (!b) continue;
        // Past the skill pips the suit's pips stand one pip further, after the plus.
        const int slot = i < info->maxSkillLevel ? i : i + 1;
        b->SetActive(i < shown);
        if (auto* rt = b->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(glm::vec2(kPipX + slot * kPipStep, -10));
        if (auto* img = b->GetComponent<Image>())
            gm->InitImage(img, suitComplete || i < info->maxSkillLevel ? "Image_00111" : "Image_00110");
        if (Node* o = FindNode(dict, on)) {
            // Pips light from the left by combined level. At skill level 20 of 20 and suit level
            // 2, pips 0 to 21 are lit, and the last two use the suit image until the suit is
            // complete.
            o->SetActive(i < info->CombinedLevel());
            if (auto* img = o->GetComponent<Image>())
                gm->InitImage(img, suitComplete || i < info->curSkillLevel ? "Image_00112" : "Image_00113");
        }
    }
    if (Node* plus = FindNode(dict, "PlusBg")) {
        plus->SetActive(info->suitID >= 0);
        // Takes the slot that the suit pips leave free by standing one further on.
        if (auto* rt = plus->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(glm::vec2(kPipX + info->maxSkillLevel * kPipStep, -10));
    }
}

void EquipItem::LevelUp() {
    GameManager* gm = GameManager::Instance();
    EquipInfo* info = gm ? gm->GetEquipInfo(equipID_) : nullptr;
    if (!info) return;
    gm->PlaySound(AudioID::ClickButton);
    // An empty string means the level-up is allowed; otherwise the string is the message to show,
    // and the method ends without levelling.
    const std::string refusal = gm->EquipLevelUpRefusal(equipID_);
    if (!refusal.empty()) {
        gm->ShowCommonTip(refusal);
        return;
    }
    // The effect is optional: without one the level is still raised. The quaternion lists w first,
    // so this is no rotation.
    if (auto effect = gm->GetEffect(EffectID::LevelUp, ""))
        Instantiate(effect, glm::vec3(0.0f, -401.0f, 3.0f), glm::quat(1, 0, 0, 0));
    gm->LevelUpEquipSkill(equipID_, info->skillID);
}
