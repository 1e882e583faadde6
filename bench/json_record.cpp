// Reading and writing a player-sized JSON record (about 2 KB): the cost of one
// save of the record and of one load.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/data/Json.h"

namespace {

struct Equip {
    int equipID = 0;
    int curSkillLevel = 0;
    int curSuitLevel = 0;
    bool unlock = false;
    bool isEquip = false;
};
RUNNER_REFLECT(Equip, equipID, curSkillLevel, curSuitLevel, unlock, isEquip);

struct Pet {
    int id = 0;
    bool unlock = false;
    std::vector<int> curSkillLevelList;
};
RUNNER_REFLECT(Pet, id, unlock, curSkillLevelList);

struct Record {
    uint32_t checkID = 0;
    int totalGold = 0;
    int totalDiamond = 0;
    int totalBrick = 0;
    int highestScore = 0;
    int scoreCoefficient = 0;
    int goldCoefficient = 0;
    std::vector<int> monthCardBuyTime;
    std::vector<int> monthCardReceiveTime;
    std::vector<int> totalSkillClip;
    std::vector<int> totalPetClip;
    std::vector<int> totalPropsCount;
    std::vector<int> funBuildingCurLevel;
    std::vector<int> foodBuildingCurLevel;
    std::vector<Equip> curEquipData;
    std::vector<Pet> curPetData;
};
RUNNER_REFLECT(Record, checkID, totalGold, totalDiamond, totalBrick, highestScore, scoreCoefficient,
               goldCoefficient, monthCardBuyTime, monthCardReceiveTime, totalSkillClip, totalPetClip,
               totalPropsCount, funBuildingCurLevel, foodBuildingCurLevel, curEquipData, curPetData);

// A well-played record: most equipment and pets owned.
Record SampleRecord() {
    Record r;
    r.checkID = 1234;
    r.totalGold = 1234567;
    r.totalDiamond = 8901;
    r.totalBrick = 345;
    r.highestScore = 987654;
    r.scoreCoefficient = 135;
    r.goldCoefficient = 120;
    r.monthCardBuyTime = {2024, 5, 17};
    r.monthCardReceiveTime = {2024, 6, 2};
    r.totalSkillClip = {12, 40, 7, 0, 33};
    r.totalPetClip = {5, 0, 12, 9, 1, 0, 0, 3, 14, 2, 0, 8};
    r.totalPropsCount = {3, 1, 0, 6};
    r.funBuildingCurLevel = {5, 4, 5, 3, 5, 2, 1, 0};
    r.foodBuildingCurLevel = {4, 4, 3, 2, 1, 0, 0, 1};
    for (int slot = 1; slot <= 6; ++slot) {
        for (int i = 0; i < 3; ++i)
            r.curEquipData.push_back({slot * 100 + i, 3 + i, 2, true, i == 0});
    }
    for (int id = 0; id < 8; ++id)
        r.curPetData.push_back({id, true, {id % 5, 2, 1, 0, 4}});
    return r;
}

void BM_JsonRecordRead(benchmark::State& state) {
    const std::string text = engine::ToJson(SampleRecord());
    for (auto _ : state) {
        Record r;
        benchmark::DoNotOptimize(engine::FromJson(text, r).Ok());
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonRecordRead);

void BM_JsonRecordWrite(benchmark::State& state) {
    const Record record = SampleRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ToJson(record));
}
BENCHMARK(BM_JsonRecordWrite);

// A load and a save, as a login that re-saves the record does.
void BM_JsonRecordReadAndWrite(benchmark::State& state) {
    const std::string text = engine::ToJson(SampleRecord());
    for (auto _ : state) {
        Record r;
        benchmark::DoNotOptimize(engine::FromJson(text, r).Ok());
        benchmark::DoNotOptimize(engine::ToJson(r));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonRecordReadAndWrite);

}  // namespace

BENCHMARK_MAIN();
