// Settings store latency: a write goes to disk (one fsynced transaction) before it
// returns; a read comes from memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/data/SettingsStore.h"
#include "tests/harness/TempFolder.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
class BenchStore {
  public:
    BenchStore() : store_(std::make_unique<engine::SettingsStore>(folder_.Path())) {}
    ~BenchStore() { store_.reset(); }  // closed before the folder goes
    engine::SettingsStore& Store() { return *store_; }

  private:
    engine::test::TempFolder folder_{"bench"};
    std::unique_ptr<engine::SettingsStore> store_;
};

void BM_SettingsSetInt(benchmark::State& state) {
    BenchStore bench;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Store().SetInt("TodayGold", ++i));
}
BENCHMARK(BM_SettingsSetInt)->UseRealTime();

// The player record's local copy is a string of a few KB.
void BM_SettingsSetString(benchmark::State& state) {
    BenchStore bench;
    std::string value(static_cast<std::size_t>(state.range(0)), 'r');
    // Each write differs from the last: SQLite skips rewriting identical content.
    unsigned n = 0;
    for (auto _ : state) {
        value[0] = static_cast<char>('a' + ++n % 26);
        benchmark::DoNotOptimize(bench.Store().SetString("data_10001", value));
    }
}
BENCHMARK(BM_SettingsSetString)->Arg(2 << 10)->Arg(1 << 20)->UseRealTime();

void BM_SettingsGetInt(benchmark::State& state) {
    BenchStore bench;
    for (int k = 0; k < 200; ++k)
        bench.Store().SetInt("key" + std::to_string(k), k);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Store().GetInt("key117"));
}
BENCHMARK(BM_SettingsGetInt);

void BM_SettingsGetString(benchmark::State& state) {
    BenchStore bench;
    bench.Store().SetString("data_10001", std::string(2 << 10, 'r'));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Store().GetString("data_10001"));
}
BENCHMARK(BM_SettingsGetString);

}  // namespace

BENCHMARK_MAIN();
