/*
 * Reads the pet, skill and lottery tables into memory and answers questions about pets, skill
 * levels and draws from them. The constructor parses the three resource tables, and LoadFromText
 * runs the same parsers on text passed in. Pets and skill levels are addressed by row position
 * after the header, not by an id cell. InitPetData then lays the player's stored unlocks and
 * levels over the parsed pets, so it has to follow parsing. Draws read only the prize table, while
 * the free draw's claimed flag lives in PlayerPrefs.
 */
#include "growth/PetController.h"

#include <algorithm>

#include "core/TimeController.h"
#include "core/WeightedDraw.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Csv.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"

using namespace engine;

namespace {
constexpr const char* kFreeKey = "IsFreeLotteryRewardReceived";

std::string TableText(const char* path) {
    auto table = Resources::Instance().LoadTextAsset(path);
    if (!table) {
        Log::Info("Load File Error!");
        return {};
    }
    return table->text;
}

// Every row after the header.
std::vector<Csv::Row> Body(std::string_view text) {
    // The header is dropped only when there is a row, since erasing begin() of an empty vector is
    // undefined.
    std::vector<Csv::Row> rows = Csv::Split(text);
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
}
}  // namespace

PetController& PetController::Instance() {
    return Engine::Current().Singleton<PetController>();
}

PetController::PetController() {
    models_ = Resources::Instance().LoadAll<Template>("Pet");
    // The temporary string lives until the call ends, so the parser's string_view stays valid
    // throughout.
    ParsePets(TableText("Data/PetInfo"));
    ParseSkills(TableText("Data/PetSkillInfo"));
    ParsePrizes(TableText("Data/PetLotteryRewardInfo"));
}

// Replaces all three tables but leaves models_ alone. Unlocks and skill levels set on the old pets
// are lost with them, as are pointers from GetPetInfo.
void PetController::LoadFromText(std::string_view petCsv, std::string_view skillCsv, std::string_view lotteryCsv) {
    ParsePets(petCsv);
    ParseSkills(skillCsv);
    ParsePrizes(lotteryCsv);
}

void PetController::ParsePets(std::string_view text) {
    pets_.clear();
    for (const Csv::Row& row : Body(text)) {
        // A skipped row takes no slot, so the pets after it move down one index.
        if (row.size() < 5) continue;
        PetInfo pet;
        pet.id = Csv::ToInt(row[0]);
        pet.petID = Csv::ToInt(row[1]);
        pet.name = row[2];
        pet.summary = row[3];
        pet.price = Csv::ToInt(row[4]);
        // Skills follow as triples from cell 5. A row of 10 cells yields one skill from cells 5 to
        // 7; at c = 8 the test 10 < 10 fails, so the incomplete triple is ignored.
        for (size_t c = 5; c + 2 < row.size(); c += 3) {
            const int kind = Csv::ToInt(row[c], -1);
            if (kind < 0) continue;
            pet.skillInfoList.push_back(
                {static_cast<ItemClipID>(kind), Csv::ToInt(row[c + 1]), Csv::ToInt(row[c + 2])});
        }
        pets_.push_back(std::move(pet));
    }
}

void PetController::ParseSkills(std::string_view text) {
    skillRows_.clear();
    for (const Csv::Row& row : Body(text)) {
        std::vector<float> values;
        for (size_t c = 1; c <= 6 && c < row.size(); ++c)
            values.push_back(static_cast<float>(Csv::ToInt(row[c])));
        // Padding to six values lets the getters index columns 0 to 5 unchecked, even for a short
        // row. No row is skipped here, so position stays equal to level.
        values.resize(6, 0.0f);
        skillRows_.push_back(std::move(values));
    }
}

void PetController::ParsePrizes(std::string_view text) {
    prizes_.clear();
    totalFreeWeight_ = totalPayWeight_ = 0.0f;
    for (const Csv::Row& row : Body(text)) {
        if (row.size() < 6) continue;
        PetLotteryReward p;
        p.id = Csv::ToInt(row[0]);
        p.rewardID = Csv::ToInt(row[1]);
        p.rewardFreeCount = Csv::ToInt(row[2]);
        p.rewardPayCount = Csv::ToInt(row[3]);
        p.freeWeight = Csv::ToFloat(row[4]);
        p.payWeight = Csv::ToFloat(row[5]);
        totalFreeWeight_ += p.freeWeight;
        totalPayWeight_ += p.payWeight;
        prizes_.push_back(p);
    }
}

PetInfo* PetController::GetPetInfo(int id) {
    if (id < 0 || id >= static_cast<int>(pets_.size())) return nullptr;
    return &pets_[static_cast<size_t>(id)];
}

std::vector<float> PetController::GetPetSkillInfo(int level) const {
    if (level < 0 || level >= static_cast<int>(skillRows_.size())) return {};
    return skillRows_[static_cast<size_t>(level)];
}

int PetController::GetPetSkillPrice(int level) const {
    if (level < 0 || level >= static_cast<int>(skillRows_.size())) return 0;
    // Column 5 holds the price; columns 0 to 4 hold the values SkillSeconds returns.
    return static_cast<int>(skillRows_[static_cast<size_t>(level)][5]);
}

float PetController::SkillSeconds(int level, ItemClipID id) const {
    const int column = static_cast<int>(id);
    // Column 5 is refused because it is a price. Level 2 with id 3 reads cell 4 of the third row
    // after the header.
    if (level < 0 || level >= static_cast<int>(skillRows_.size()) || column < 0 || column > 4) return 0.0f;
    return skillRows_[static_cast<size_t>(level)][static_cast<size_t>(column)];
}

void PetController::InitPetData(const std::vector<CurPetInfo>* curInfoList) {
    if (!curInfoList) return;
    for (const CurPetInfo& stored : *curInfoList) {
        PetInfo* pet = GetPetInfo(stored.id);
        if (!pet) continue;
        pet->unlock = true;
        for (PetSkillInfo& s : pet->skillInfoList) {
            const auto k = static_cast<size_t>(s.id);
            // Taking the larger level means a merge never lowers one: current 3 with stored 2
            // stays 3. A skill beyond the end of the stored list keeps its level.
            if (k < stored.curSkillLevelList.size()) s.curLevel = std::max(s.curLevel, stored.curSkillLevelList[k]);
        }
    }
}

const PetLotteryReward* PetController::GetFreeLotteryReward(float u) const {
    return WeightedDraw::Pick(prizes_, [](const PetLotteryReward& p) { return p.freeWeight; }, u);
}

const PetLotteryReward* PetController::GetPayLotteryReward(float u) const {
    return WeightedDraw::Pick(prizes_, [](const PetLotteryReward& p) { return p.payWeight; }, u);
}

std::optional<Reward> PetController::GetLotteryReward(bool isFree, float u) const {
    // The flag picks both the weights for the draw and, below, which of the prize's two counts is
    // paid out.
    const PetLotteryReward* prize = isFree ? GetFreeLotteryReward(u) : GetPayLotteryReward(u);
    if (!prize) return std::nullopt;
    return Reward{prize->rewardID, isFree ? prize->rewardFreeCount : prize->rewardPayCount};
}

std::optional<Reward> PetController::GetLotteryReward(bool isFree) const {
    return GetLotteryReward(isFree, Random::Value());
}

bool PetController::IsFreeLotteryRewardReceived() const {
    // When the date check fails, the flag is cleared here, so this query also writes to
    // PlayerPrefs.
    if (!TimeController::Instance().CheckDate(kFreeKey)) {
        PlayerPrefs::SetInt(kFreeKey, 0);
        return false;
    }
    return PlayerPrefs::GetInt(kFreeKey, 0) > 0;
}

void PetController::SetFreeLotteryRewardReceived(bool value) const {
    // Passing false changes nothing; the flag returns to 0 through IsFreeLotteryRewardReceived.
    if (value) PlayerPrefs::SetInt(kFreeKey, 1);
}
