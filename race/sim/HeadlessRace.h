#pragma once
// HeadlessRace: a whole race without a scene: the player's racer played by the
// autopilot at a given display rate (its inputs recorded one race frame ahead,
// as the game records a player), two opponents replaying their records, the
// race frames due per display frame from RaceClock, and the end when the
// player crosses the line (the others then get estimated times). For the
// headless runner, the tools that make the built-in records and the tests.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "race/sim/RaceAutopilot.h"
#include "race/sim/RaceCourse.h"
#include "race/sim/RaceSetting.h"
#include "race/sim/RacerSim.h"

struct HeadlessRaceResult {
    std::array<int32_t, 3> times{};      // player, opponent 1, opponent 2
    std::array<bool, 3> measured{};      // crossed the line (false: estimated)
    std::array<RacerState, 3> states{};
    int32_t finishFrame = 0;  // the player's
    int32_t displayFrames = 0;
    RaceRecord playerRecord;
};

class HeadlessRace {
  public:
    // `opponents` may hold empty records. `fps` is the display rate; the race
    // gives up after `maxDisplayFrames` (the player never finishing).
    static HeadlessRaceResult Run(const RaceCourse& course, const RaceSetting& setting,
                                  const std::array<RaceRecord, 2>& opponents, RaceAutopilot& autopilot,
                                  int32_t fps, int32_t maxDisplayFrames = 1000000);

    // Replays `record` as the player's racer, stepped from display frames at `fps`.
    static RacerState ReplayAtRate(const RaceCourse& course, const RaceSetting& setting, const RaceRecord& record,
                                   int32_t fps, int32_t maxDisplayFrames = 1000000);
};
