// Writes the built-in race records: for every race track that is not random,
// three autopilot runs of different skill, each replayed alone to check that it
// finishes at the time it claims.
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "race/sim/HeadlessRace.h"
#include "race/sim/RaceReplay.h"
#include "race/sim/RaceTrackData.h"

// Builds the whole JSON text in memory and opens the output file only after every track has
// passed, so a run that fails its replay check leaves the existing file untouched. Exits with 2
// for a wrong argument count and 1 when loading, a replay check or opening the output fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-race-records ASSETS_DIR\n");
        return 2;
    }
    const std::string assets = argv[1];
    RaceTrackLibrary library;
    std::string why;
    if (!library.Load(assets, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    struct Run {
        const char* name;
        uint64_t seed;
        float skill;
    };
    const Run runs[] = {{"Skye", 11, 1.0f}, {"Nimbus", 23, 0.8f}, {"Gale", 37, 0.6f}};
    const RaceSetting setting;
    std::string out = "{\"Items\": [\n";
    bool first = true;
    for (const RaceTrackPattern& track : library.Tracks()) {
        // The ordered variant keeps keys in insertion order; plain json would sort them by name.
        nlohmann::ordered_json t;
        t["id"] = track.id;
        if (!track.nameKey.empty()) t["nameKey"] = track.nameKey;
        if (track.isRandom) {
            t["isRandom"] = true;
            t["randomSections"] = track.randomSections;
        }
        t["pattern"] = track.pattern;
        std::vector<std::string> data;
        if (!track.isRandom) {
            const RaceCourse course = RaceCourse::Build(library, track);
            for (const Run& run : runs) {
                RaceAutopilot pilot(run.seed, run.skill);
                HeadlessRaceResult r = HeadlessRace::Run(course, setting, {}, pilot, 30);
                r.playerRecord.roleName = run.name;
                const RaceReplayResult check = RaceReplay::Run(course, setting, r.playerRecord);
                if (!check.finished || check.finishFrame != r.playerRecord.time) {
                    std::fprintf(stderr, "track %d: the %s run does not replay to its time\n", track.id, run.name);
                    return 1;
                }
                std::printf("track %d %s: %d frames, %zu inputs\n", track.id, run.name, r.playerRecord.time,
                            r.playerRecord.inputs.size());
                data.push_back(r.playerRecord.ToText());
            }
        }
        // Random tracks skip the runs above, so they get an empty array here, not a missing key.
        t["data"] = data;
        // The separator goes before each entry but the first, so no trailing comma breaks the
        // JSON; dump() without an indent keeps each track on one line.
        out += (first ? "  " : ",\n  ") + t.dump();
        first = false;
    }
    out += "\n]}\n";
    // Binary mode stops Windows turning "\n" into "\r\n". The Data folder must already exist, as
    // ofstream does not create it.
    std::ofstream f(assets + "/Data/RaceTrackPattern.json", std::ios::binary);
    f << out;
    return f ? 0 : 1;
}
