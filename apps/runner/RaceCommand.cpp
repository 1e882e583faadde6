/*
 * Runs a race without a scene and prints one line of JSON. Both modes first load the track library
 * and build the course. With a replay file, that record alone is run and its claimed time compared
 * with the result; otherwise the autopilot races two built-in records and the three times are
 * ranked. Failures return 1 before anything is written to out, so out carries nothing but the
 * JSON.
 */
#include "apps/runner/RaceCommand.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "race/sim/HeadlessRace.h"
#include "race/sim/RaceRanking.h"
#include "race/sim/RaceReplay.h"
#include "race/sim/RaceTrackData.h"

namespace {

// The built-in records in a shuffled order, as the race does when the record
// service cannot be reached (here it is never asked).
std::array<RaceRecord, 2> Opponents(const RaceTrackPattern& track, uint64_t seed) {
    std::vector<size_t> order(track.data.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    uint64_t s = seed * 2862933555777941757ull + 3037000493ull;
    // Shuffles from the back: with 3 records, k = 3 swaps one of places 0 to 2 into place 2, then
    // k = 2 swaps one of 0 and 1 into place 1. The draw takes the upper bits of s, because the low
    // bits of such a generator repeat in short cycles.
    for (size_t k = order.size(); k >= 2; --k) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(order[(s >> 33) % k], order[k - 1]);
    }
    std::array<RaceRecord, 2> out;
    // With fewer than two records the remaining places stay default. A record that does not parse
    // is reset to a default one, so nothing half read enters the race.
    for (size_t i = 0; i < 2 && i < order.size(); ++i) {
        std::string why;
        if (!RaceRecord::Parse(track.data[order[i]], out[i], why)) out[i] = RaceRecord{};
    }
    return out;
}

}  // namespace

int RunRaceCommand(const RaceCommandOptions& options, std::ostream& out, std::ostream& err) {
    RaceTrackLibrary library;
    std::string why;
    if (!library.Load(options.assetsDir, why)) {
        err << "runner: " << why << "\n";
        return 1;
    }
    const RaceTrackPattern* track = library.FindTrack(options.raceId);
    if (!track) {
        err << "runner: no race track " << options.raceId << "\n";
        return 1;
    }
    // Only a random track is built from the seed. To replay a record made on one, pass the seed of
    // its race, or the course may differ.
    const RaceCourse course = track->isRandom
                                  ? RaceCourse::BuildRandom(library, Theme::Race, track->randomSections, options.seed)
                                  : RaceCourse::Build(library, *track);
    const RaceSetting setting;
    if (!options.replayFile.empty()) {
        std::ifstream in(options.replayFile, std::ios::binary);
        if (!in) {
            err << "runner: cannot read " << options.replayFile << "\n";
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        RaceRecord record;
        if (!RaceRecord::Parse(text.str(), record, why)) {
            err << "runner: " << options.replayFile << ": " << why << "\n";
            return 1;
        }
        const RaceReplayResult r = RaceReplay::Run(course, setting, record);
        nlohmann::ordered_json j;
        j["race"] = track->id;
        j["finished"] = r.finished;
        j["finishFrame"] = r.finished ? nlohmann::ordered_json(r.finishFrame) : nlohmann::ordered_json(nullptr);
        j["claimedTime"] = record.time;
        // The record's time is compared as a frame number. A mismatch still exits with 0, so the
        // caller has to read this field.
        j["matches"] = r.finished && r.finishFrame == record.time;
        j["framesRun"] = r.framesRun;
        out << j.dump() << std::endl;
        return 0;
    }
    // 0.05 s gives 20 and 1/30 s gives 30. The lower bound of 1 matters for a frame time above 2
    // s, which would round to 0.
    const int32_t fps = std::max(1, static_cast<int32_t>(std::lround(1.0 / options.fixedDt)));
    RaceAutopilot pilot(options.seed, 1.0f);
    const std::array<RaceRecord, 2> opponents = Opponents(*track, options.seed);
    const HeadlessRaceResult r = HeadlessRace::Run(course, setting, opponents, pilot, fps);
    std::vector<int32_t> times(r.times.begin(), r.times.end());
    // order lists racer indexes from the first place on; index 0 is the player, 1 and 2 the
    // opponents, as in names.
    const auto order = RaceRanking::Rank(times);
    const char* names[] = {"player", "opponent1", "opponent2"};
    nlohmann::ordered_json ranking = nlohmann::ordered_json::array();
    for (size_t place = 0; place < order.size(); ++place) {
        const auto i = static_cast<size_t>(order[place]);
        char clock[16];
        RaceRanking::FormatTime(r.times[i], clock);
        ranking.push_back({{"place", place + 1},
                           {"racer", names[i]},
                           {"frames", r.times[i]},
                           {"time", clock},
                           {"measured", r.measured[i]},
                           {"hits", r.states[i].hits}});
    }
    nlohmann::ordered_json j;
    j["race"] = track->id;
    j["random"] = track->isRandom;
    j["fps"] = fps;
    j["ranking"] = ranking;
    const int32_t place = RaceRanking::PlaceOf(times, 0);
    j["playerPlace"] = place;
    j["gold"] = RaceRanking::GoldForPlace(place);
    j["record"] = r.playerRecord.ToText();
    out << j.dump() << std::endl;
    return 0;
}
