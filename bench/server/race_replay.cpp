// The server's check of one uploaded race record: parse it and replay it on
// its track to the finish, for the slowest built-in record of the game's
// longest track (close to a minute of race frames). The tracks are laid out
// once, as the server does at start.
#include <benchmark/benchmark.h>

#include <string>

#include "race/sim/RaceRecord.h"
#include "race/sim/RaceTrackData.h"
#include "server/RaceVerifier.h"

namespace {

void BM_ReplayUpload(benchmark::State& state) {
    runner::server::RaceVerifier verifier(RUNNER_SOURCE_DIR "/assets");
    RaceTrackLibrary library;
    std::string why;
    library.Load(RUNNER_SOURCE_DIR "/assets", why);
    const RaceTrackPattern* track = library.FindTrack(2);
    if (!track || track->data.empty()) {
        state.SkipWithError("race track 2 has no built-in records");
        return;
    }
    std::string slowest;
    int32_t frames = 0;
    for (const std::string& text : track->data) {
        RaceRecord r;
        if (RaceRecord::Parse(text, r, why) && r.time > frames) {
            frames = r.time;
            slowest = text;
        }
    }
    for (auto _ : state) {
        const auto outcome = verifier.Check(2, slowest, frames);
        if (outcome != runner::server::RaceVerifier::Outcome::Verified) {
            state.SkipWithError("the built-in record does not verify");
            return;
        }
    }
    state.counters["race_frames"] = frames;
}

}  // namespace

BENCHMARK(BM_ReplayUpload)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
