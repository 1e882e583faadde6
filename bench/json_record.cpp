// The player record's cost: reading and writing its JSON (about 2 KB for a
// well-played record), and a whole save after one change — JSON plus the durable
// settings-store write — as every change of the record makes. The save reports
// its median and 99th percentile per change; a run's end changes gold, score and
// missions within one frame, and its writes together should stay under 5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/TimeController.h"
#include "data/UserController.h"
#include "data/UserInfo.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Json.h"
#include "tests/harness/TempFolder.h"

namespace {

// A well-played record: most equipment and pets owned.
UserInfo SampleRecord() {
    UserInfo r;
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
        UserInfo r;
        benchmark::DoNotOptimize(engine::FromJson(text, r).Ok());
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonRecordRead);

void BM_JsonRecordWrite(benchmark::State& state) {
    const UserInfo record = SampleRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ToJson(record));
}
BENCHMARK(BM_JsonRecordWrite);

// A load and a save, as a login that re-saves the record does.
void BM_JsonRecordReadAndWrite(benchmark::State& state) {
    const std::string text = engine::ToJson(SampleRecord());
    for (auto _ : state) {
        UserInfo r;
        benchmark::DoNotOptimize(engine::FromJson(text, r).Ok());
        benchmark::DoNotOptimize(engine::ToJson(r));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonRecordReadAndWrite);

// One change of the record and its whole save: counter, JSON, the local copy
// written through to disk. The settings store lives in a fresh temporary folder.
void BM_RecordSaveAfterOneChange(benchmark::State& state) {
    engine::test::TempFolder folder("bench");
    std::vector<double> micros;
    {
        engine::Log::Logger().set_level(spdlog::level::warn);  // each save logs a line
        engine::Engine engine;
        engine::Application::SetDataPath(folder.Path().string());
        auto* gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = "bench-user";
        UserController& users = UserController::Instance();
        users.InitUserData(engine::ToJson(SampleRecord()));
        int gold = users.TotalGold();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            gm->SetTotalGold(++gold);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        engine::Log::Logger().set_level(spdlog::level::info);
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_RecordSaveAfterOneChange)->UseRealTime()->Iterations(2000);

// What a run's end writes within one frame: the gold credited (a record save), a
// new best score (another), and the day's mission counters for the run and its
// gold (two settings-store writes under the day stamp).
void BM_RunEndSaves(benchmark::State& state) {
    engine::test::TempFolder folder("bench");
    std::vector<double> micros;
    {
        engine::Log::Logger().set_level(spdlog::level::warn);
        engine::Engine engine;
        engine::Application::SetDataPath(folder.Path().string());
        auto* gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = "bench-user";
        UserController::Instance().InitUserData(engine::ToJson(SampleRecord()));
        TimeController& clock = TimeController::Instance();
        clock.InitTime(std::vector<std::string>{"2024", "6", "1", "12", "0", "0"});
        int run = 0;
        for (auto _ : state) {
            ++run;
            const auto start = std::chrono::steady_clock::now();
            gm->SetTotalGold(gm->TotalGold() + 120);
            gm->SetHighestScore(gm->HighestScore() + 1);
            clock.AddDailyInt("TodayEndless", "TodayEndlessbench-user", 1);
            clock.AddDailyInt("TodayGold", "TodayGoldbench-user", 120);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        engine::Log::Logger().set_level(spdlog::level::info);
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_RunEndSaves)->UseRealTime()->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
