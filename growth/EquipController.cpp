/*
 * Keeps the equipment table merged with the player's stored state, answers questions about suits
 * and levels, and puts equipment models on a role. Table text is loaded first, and InitEquipData
 * must then parse it before any item can be found. Lookups return pointers into equipList_, which
 * stay valid only until InitEquipData or LoadFromText rebuilds or clears it. EquipSingle and
 * EquipAll both collect the role's bones and leave the dressing to EquipOn, which takes its
 * templates from a cache by id.
 */
#include "growth/EquipController.h"

#include <algorithm>

#include "data/UserController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Json.h"
#include "platform/data/Resources.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "ui/CommonTool.h"

using namespace engine;

EquipController& EquipController::Instance() {
    return Engine::Current().Singleton<EquipController>();
}

EquipController::EquipController() {
    // Only the item text is kept here, since InitEquipData parses it afresh each time. The skill
    // rows do not depend on the player and are parsed once.
    auto equip = Resources::Instance().LoadTextAsset("Data/EquipInfo");
    if (equip)
        equipText_ = equip->text;
    else
        Log::Info("Load File Error!");
    auto skill = Resources::Instance().LoadTextAsset("Data/EquipSkillInfo");
    if (!skill || !EquipSkillInfo::ParseTable(skill->text, skillRows_)) Log::Info("Load File Error!");
}

void EquipController::LoadFromText(std::string_view equipJson, std::string_view skillJson) {
    equipText_ = std::string(equipJson);
    // The old items go at once, so lookups find nothing until InitEquipData parses the new text.
    equipList_.clear();
    if (!EquipSkillInfo::ParseTable(skillJson, skillRows_)) Log::Info("Load File Error!");
}

void EquipController::InitEquipData(const std::vector<CurEquipInfo>* curInfoList) {
    // Starting from the table again drops the previous player state, so unlocks and levels from an
    // earlier call cannot leak into this one.
    equipList_.clear();
    if (!FromJsonTable(equipText_, equipList_)) {
        // Makes a failed load end with an empty table, whatever the parse left behind.
        equipList_.clear();
        Log::Info("Load File Error!");
        return;
    }
    // Without a stored list the items keep the table's own defaults.
    if (!curInfoList) return;
    for (const CurEquipInfo& stored : *curInfoList) {
        EquipInfo* info = GetEquipInfo(stored.equipID);
        if (!info) continue;  // an id the table no longer has: nothing to apply it to
        // Being in the stored list is what marks an item as owned; there is no separate flag to
        // read.
        info->unlock = true;
        info->isEquip = stored.isEquip;
        // Stored levels can raise the table's starting level but not lower it: table 1 with stored
        // 0 gives 1, with stored 3 gives 3.
        info->curSkillLevel = std::max(info->curSkillLevel, stored.curSkillLevel);
        info->curSuitLevel = std::max(info->curSuitLevel, stored.curSuitLevel);
    }
}

std::vector<EquipInfo*> EquipController::GetEquipInfo() {
    std::vector<EquipInfo*> out;
    for (EquipInfo& e : equipList_)
        if (e.isEquip) out.push_back(&e);
    return out;
}

EquipInfo* EquipController::GetEquipInfo(int id) {
    for (EquipInfo& e : equipList_)
        if (e.equipID == id) return &e;
    return nullptr;
}

// Only worn items count here, and the first match in table order wins. An owned item that is not
// worn gives null.
EquipInfo* EquipController::GetEquipInfo(ItemClipID id) {
    for (EquipInfo& e : equipList_)
        if (e.isEquip && e.skillID == static_cast<int>(id)) return &e;
    return nullptr;
}

std::vector<EquipInfo*> EquipController::GetEquipInfoByType(int type) {
    std::vector<EquipInfo*> out;
    for (EquipInfo& e : equipList_)
        if (e.PartType() == type) out.push_back(&e);
    return out;
}

std::vector<EquipInfo*> EquipController::GetSuitInfo(int suitID) {
    std::vector<EquipInfo*> out;
    for (EquipInfo& e : equipList_)
        if (e.suitID == suitID) out.push_back(&e);
    return out;
}

// Takes two passes: at least five skill items of the suit must be owned, then exactly five skill
// items must be worn, all from that suit. Items without a skill count in neither pass. Four worn
// from suit 2 and one from suit 3 reach the total of five but still return false.
bool EquipController::IsEquipAllSuit(int suitID) {
    if (suitID < 0) return false;
    int owned = 0;
    for (const EquipInfo& e : equipList_)
        if (e.unlock && e.suitID == suitID && e.HasSkill()) ++owned;
    if (owned < 5) {
        Log::Info("Do Not Own All Suit!");
        return false;
    }
    int worn = 0;
    bool allOfSuit = true;
    for (const EquipInfo& e : equipList_) {
        if (!e.isEquip || !e.HasSkill()) continue;
        ++worn;
        // The loop goes on after a mismatch because the test below needs the full worn count.
        if (e.suitID != suitID) allOfSuit = false;
    }
    if (worn != 5) {
        Log::Info("list == null || list.Count != 5");
        return false;
    }
    return allOfSuit;
}

std::vector<float> EquipController::GetEquipSkillInfo(int level) const {
    if (level < 0 || level >= static_cast<int>(skillRows_.size())) return {};
    return skillRows_[static_cast<size_t>(level)].ToRow();
}

int EquipController::GetEquipSkillPrice(int level) const {
    if (level < 0 || level >= static_cast<int>(skillRows_.size())) return 0;
    return skillRows_[static_cast<size_t>(level)].price;
}

float EquipController::SkillSeconds(int level, ItemClipID id) const {
    if (level < 0 || level >= static_cast<int>(skillRows_.size())) return 0.0f;
    return skillRows_[static_cast<size_t>(level)].Duration(id);
}

bool EquipController::CanLevelUp(EquipInfo& info, int clips) {
    if (!info.HasSkill()) return false;
    const bool suitComplete = info.suitID >= 0 && IsEquipAllSuit(info.suitID);
    // With maxSkillLevel 5 and maxSuitLevel 3, a complete suit can rise while its combined level
    // is below 8; otherwise curSkillLevel must be below 5.
    const bool belowCap = suitComplete ? info.CombinedLevel() < info.maxSkillLevel + info.maxSuitLevel
                                       : info.curSkillLevel < info.maxSkillLevel;
    // The cap has to be tested too: GetEquipSkillPrice returns 0 for a level outside the table,
    // which any clip count would satisfy.
    return belowCap && clips >= GetEquipSkillPrice(info.CombinedLevel());
}

bool EquipController::EquipRedPoint() {
    UserController& user = UserController::Instance();
    for (EquipInfo* e : GetEquipInfo())
        if (e->HasSkill() && CanLevelUp(*e, user.GetTotalSkillClip(e->skillID))) return true;
    return false;
}

std::shared_ptr<const Template> EquipController::GetEquipResource(int id) {
    if (auto it = resources_.find(id); it != resources_.end()) return it->second;
    auto t = Resources::Instance().LoadTemplate("Equip/" + std::to_string(id));
    // A failed load is cached as well, so a missing template is not requested again for the same
    // id.
    resources_.emplace(id, t);
    return t;
}

Node* EquipController::EquipSingle(Node* role, int id) {
    if (!role) return nullptr;
    Node* skeleton = CommonTool::GetNodeByName(role, "Root_ALL");
    if (!skeleton) return nullptr;
    return EquipOn(role, id, CommonTool::CollectBones(skeleton));
}

Node* EquipController::EquipOn(Node* role, int id, const std::unordered_map<std::string, Node*>& bones) {
    auto resource = GetEquipResource(id);
    if (!resource) return nullptr;
    Node* model = Instantiate(resource, role);
    // RemoveAllEquip finds models by this prefix, so the two must stay in step. Item 203 becomes
    // "Equip_203".
    model->SetName("Equip_" + std::to_string(id));
    // A separately made mesh: its bones are the model's own copy of the
    // skeleton until they are pointed at the role's, which the role's
    // animation moves.
    std::vector<SkinnedMeshRenderer*> skins;
    model->GetComponentsInChildren(skins, true);
    for (SkinnedMeshRenderer* skin : skins)
        CommonTool::ApplyBones(skin, bones);
    return model;
}

// Adds models without taking off those already there, so dressing a role again needs
// RemoveAllEquip first.
void EquipController::EquipAll(Node* role) {
    Node* skeleton = role ? CommonTool::GetNodeByName(role, "Root_ALL") : nullptr;
    if (!skeleton) return;
    // One collection of the skeleton's bones serves every item.
    const CommonTool::BoneMap bones = CommonTool::CollectBones(skeleton);
    for (EquipInfo* e : GetEquipInfo())
        EquipOn(role, e->equipID, bones);
}

void EquipController::RemoveAllEquip(Node* role) {
    if (!role) return;
    const std::vector<Node*> models = CommonTool::GetNodesContainName(role, "Equip_");
    for (Node* n : models) {
        // The name search could return the role itself if its own name contains the prefix, and
        // the role must survive.
        if (n == role) continue;
        // The destroy is deferred to the end of the frame: the model leaves the
        // lookups at once (renamed, inactive), so dressing again in the same
        // frame finds only the new models.
        n->SetName("Removed");
        n->SetActive(false);
        Engine::Current().Destroy(n);
    }
}
