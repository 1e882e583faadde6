#pragma once
// PetController: the pets, their skill table and the pet lottery. Created on
// first use (Instance, one per engine context): it loads the pet models (every
// template under "Pet", model i belongs to pet i), then the three CSV tables
// "Data/PetInfo", "Data/PetSkillInfo" and "Data/PetLotteryRewardInfo". It applies
// the player's stored pets (InitPetData), draws lottery prizes with the shared
// weighted draw and keeps the daily free-draw flag on the server clock.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "data/UserInfo.h"
#include "economy/Reward.h"
#include "growth/PetInfo.h"

namespace engine {
class Template;
}

class PetController {
  public:
    static PetController& Instance();
    PetController();

    // Replaces the tables with these texts (tests and tools); models stay.
    void LoadFromText(std::string_view petCsv, std::string_view skillCsv, std::string_view lotteryCsv);

    const std::vector<std::shared_ptr<const engine::Template>>& GetAllPetModels() const { return models_; }
    int PetCount() const { return static_cast<int>(pets_.size()); }
    // The pet at position id, or null out of range.
    PetInfo* GetPetInfo(int id);
    // Five extra-second columns then the price; empty without a row.
    std::vector<float> GetPetSkillInfo(int level) const;
    int GetPetSkillPrice(int level) const;
    // Extra seconds of kind `id` at a skill level; 0 without a row.
    float SkillSeconds(int level, ItemClipID id) const;

    void InitPetData(const std::vector<CurPetInfo>* curInfoList);

    // A prize drawn for a free or a paid draw; none when the table can yield none.
    std::optional<Reward> GetLotteryReward(bool isFree, float u) const;
    std::optional<Reward> GetLotteryReward(bool isFree) const;
    const PetLotteryReward* GetFreeLotteryReward(float u) const;
    const PetLotteryReward* GetPayLotteryReward(float u) const;
    const std::vector<PetLotteryReward>& Prizes() const { return prizes_; }
    float TotalFreeWeight() const { return totalFreeWeight_; }
    float TotalPayWeight() const { return totalPayWeight_; }

    // Today's free draw was taken (the first read on a new server day resets it).
    bool IsFreeLotteryRewardReceived() const;
    // Setting true stores 1; setting false stores nothing.
    void SetFreeLotteryRewardReceived(bool value) const;

  private:
    void ParsePets(std::string_view text);
    void ParseSkills(std::string_view text);
    void ParsePrizes(std::string_view text);

    std::vector<std::shared_ptr<const engine::Template>> models_;
    std::vector<PetInfo> pets_;
    std::vector<std::vector<float>> skillRows_;
    std::vector<PetLotteryReward> prizes_;
    float totalFreeWeight_ = 0.0f;
    float totalPayWeight_ = 0.0f;
};
