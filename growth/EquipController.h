#pragma once
// EquipController: the equipment tables and the rules on them. It reads
// "Data/EquipInfo" (the items) and "Data/EquipSkillInfo" (power-up seconds and
// level-up prices per combined level) when created, builds the item list from the
// player's stored entries (InitEquipData), answers the lookups and the suit rule,
// and dresses a role model with the worn items' models ("Equip/<id>", loaded once
// per id), moving each skinned mesh onto the role's skeleton under "Root_ALL".
// One per engine context, created on first use through Instance(); it lives as
// long as the context.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Enums.h"
#include "data/UserInfo.h"
#include "growth/EquipInfo.h"
#include "growth/EquipSkillInfo.h"

namespace engine {
class Node;
class Template;
}  // namespace engine

class EquipController {
  public:
    static EquipController& Instance();
    EquipController();

    // Replaces the table texts (tests and tools); the item list is dropped until
    // InitEquipData runs again.
    void LoadFromText(std::string_view equipJson, std::string_view skillJson);

    // A fresh item list from the table, then the stored entries applied: owned,
    // the stored worn flag, and the larger of the table's and the stored levels.
    // A null list leaves the table's values.
    void InitEquipData(const std::vector<CurEquipInfo>* curInfoList);
    bool HasItems() const { return !equipList_.empty(); }
    std::vector<EquipInfo>& Items() { return equipList_; }

    // The worn items, in table order.
    std::vector<EquipInfo*> GetEquipInfo();
    EquipInfo* GetEquipInfo(int id);
    // The first worn item that carries this power-up kind.
    EquipInfo* GetEquipInfo(ItemClipID id);
    std::vector<EquipInfo*> GetEquipInfoByType(int type);
    std::vector<EquipInfo*> GetSuitInfo(int suitID);
    // The suit is owned whole (five skill parts) and those five are what is worn.
    bool IsEquipAllSuit(int suitID);

    // The skill row of a combined level: five durations then the price; empty
    // when the table has no such row.
    std::vector<float> GetEquipSkillInfo(int level) const;
    int GetEquipSkillPrice(int level) const;
    // Seconds of power-up kind `id` at a combined level; 0 without a row.
    float SkillSeconds(int level, ItemClipID id) const;
    int SkillRowCount() const { return static_cast<int>(skillRows_.size()); }

    // Whether this worn skill part can be levelled with `clips` skill clips: below
    // its cap (the combined cap in a complete suit, the skill cap otherwise) and
    // the clips pay the row at its combined level.
    bool CanLevelUp(EquipInfo& info, int clips);
    // Some worn skill part can be levelled now with the player's clips.
    bool EquipRedPoint();

    // "Equip/<id>", loaded once per id; null when there is none.
    std::shared_ptr<const engine::Template> GetEquipResource(int id);
    // Dresses `role` with every worn item (nothing without a "Root_ALL").
    void EquipAll(engine::Node* role);
    // Dresses `role` with item `id`; the new model, or null.
    engine::Node* EquipSingle(engine::Node* role, int id);
    // Destroys every node below the role whose name contains "Equip_".
    void RemoveAllEquip(engine::Node* role);

  private:
    // Dresses with one item on the skeleton's collected bones.
    engine::Node* EquipOn(engine::Node* role, int id, const std::unordered_map<std::string, engine::Node*>& bones);

    std::string equipText_;
    std::vector<EquipInfo> equipList_;
    std::vector<EquipSkillInfo> skillRows_;
    std::map<int, std::shared_ptr<const engine::Template>> resources_;
};
