#pragma once
// The headless race commands of the game executable: `--headless --race ID`
// races the autopilot against the track's two opponents and prints the
// ranking as JSON; `--replay FILE --race ID` replays a record file alone, as
// the server checks an upload, and prints one JSON line. Without a window or a
// scene: the racers' simulation alone, at the --fixed-dt display rate.
#include <cstdint>
#include <iosfwd>
#include <string>

struct RaceCommandOptions {
    int32_t raceId = -1;
    std::string replayFile;
    std::string assetsDir;
    uint64_t seed = 1;
    double fixedDt = 1.0 / 30.0;
};

// Returns the exit code: 0, or 1 with the reason on `err`.
int RunRaceCommand(const RaceCommandOptions& options, std::ostream& out, std::ostream& err);
