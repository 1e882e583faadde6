/*
 * Shows one skill of one pet and handles its level-up button. InitPrefabItem takes the pet and
 * skill to show and starts the GUI fill, OnShowTextAndImage writes the values into the named
 * elements, and Start connects the button to LevelUp. Pet and skill are looked up again through
 * GameManager on each fill and each click, so the item keeps no pointer into the pet table.
 */
#include "growth/PetItem.h"

#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// Both tables are indexed by the skill's ItemClipID value, so a skill shown here must have an id
// from 0 to 4.
const char* const kSkillIcon[5] = {"Image_00100", "Image_00101", "Image_00102", "Image_00103", "Image_00104"};
const char* const kSkillText[5] = {"Text_00026", "Text_00027", "Text_00028", "Text_00029", "Text_00030"};
}  // namespace

void PetItem::Start() {
    auto it = Elements().find("LevelUpBtn");
    if (it != Elements().end())
        if (auto* b = it->second->GetComponent<Button>()) b->onClick.Add([this] { LevelUp(); });
}

void PetItem::InitPrefabItem(const std::any& data) {
    // The pointer form of any_cast gives null for another type instead of throwing; the item then
    // keeps its previous pet and skill.
    if (const Data* d = std::any_cast<Data>(&data)) data_ = *d;
    InitGui();
}

void PetItem::OnShowTextAndImage(ElementDict& dict) {
    GameManager* gm = GameManager::Instance();
    PetInfo* pet = gm ? gm->GetPetInfo(data_.petID) : nullptr;
    PetSkillInfo* skill = pet ? pet->Skill(data_.skill) : nullptr;
    if (!skill) return;
    const int kind = static_cast<int>(skill->id);
    auto text = [&](const char* name) -> Text* {
        auto it = dict.find(name);
        return it == dict.end() ? nullptr : it->second->GetComponent<Text>();
    };
    auto img = [&](const char* name) -> Image* {
        auto it = dict.find(name);
        return it == dict.end() ? nullptr : it->second->GetComponent<Image>();
    };
    if (Text* t = text("OwnCount")) {
        std::string f = gm->GetLanguage("Text_00031");
        if (auto p = f.find("{0}"); p != std::string::npos) f.replace(p, 3, std::to_string(gm->GetTotalPetCount(pet->id)));
        t->SetText(f);
    }
    // The row of the current level holds the price of the next one, the same row LevelUp compares
    // against.
    if (Text* t = text("LevelUpBtn_Text")) t->SetText(std::to_string(gm->GetPetSkillPrice(skill->curLevel)));
    if (Image* i = img("Icon")) gm->InitImage(i, kSkillIcon[kind]);
    if (Text* t = text("Level_Description")) t->SetText(gm->GetLanguage(kSkillText[kind]));
    char clip[32];
    // The picture name comes from petID, not from the table position: petID 7 gives "Image_10007".
    std::snprintf(clip, sizeof clip, "Image_1%04d", pet->petID);
    if (Image* i = img("LevelUpBtn_Img")) gm->InitImage(i, clip);
    // With maxLevel 4 and curLevel 2, backgrounds 0 to 3 show and pips 0 and 1 are lit.
    for (int i = 0; i < 5; ++i) {
        char bg[32], on[32];
        std::snprintf(bg, sizeof bg, "LevelBg%02d", i);
        std::snprintf(on, sizeof on, "LevelOn%02d", i);
        if (auto it = dict.find(bg); it != dict.end()) it->second->SetActive(i < skill->maxLevel);
        if (auto it = dict.find(on); it != dict.end()) {
            it->second->SetActive(i < skill->curLevel);
            if (Image* im = it->second->GetComponent<Image>()) gm->InitImage(im, "Image_00000");
        }
    }
    if (auto it = dict.find("LevelUpBtn"); it != dict.end())
        if (auto* b = it->second->GetComponent<Button>()) b->SetInteractable(pet->unlock);
}

void PetItem::LevelUp() {
    GameManager* gm = GameManager::Instance();
    PetInfo* pet = gm ? gm->GetPetInfo(data_.petID) : nullptr;
    PetSkillInfo* skill = pet ? pet->Skill(data_.skill) : nullptr;
    if (!skill || !pet->unlock) return;
    gm->PlaySound(AudioID::ClickButton);
    // The cap is tested before the price, so a full skill reports the cap even when clips are
    // short too.
    if (skill->curLevel >= skill->maxLevel) {
        Log::Info("Max!");
        gm->ShowCommonTip("Text_22214");
        return;
    }
    if (gm->GetTotalPetCount(pet->id) < gm->GetPetSkillPrice(skill->curLevel)) {
        Log::Info("Not Enough!!");
        gm->ShowCommonTip("Text_22213");
        return;
    }
    gm->LevelUpPetSkill(pet->id, skill->id);
}
