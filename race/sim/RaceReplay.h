#pragma once
// RaceReplay: replays one record alone on a course to its finish, the way the
// server checks an upload's claimed time and the headless runner's --replay
// prints it. Bounded: it stops at the course's frame bound (or a smaller one),
// so no record makes it run long. Stateless.
#include <cstdint>

#include "race/sim/RaceCourse.h"
#include "race/sim/RaceRecord.h"
#include "race/sim/RaceSetting.h"
#include "race/sim/RacerSim.h"

struct RaceReplayResult {
    bool finished = false;
    int32_t finishFrame = 0;  // the race frame it crossed the line, when finished
    int32_t framesRun = 0;
    RacerState state;
};

class RaceReplay {
  public:
    // `maxFrames` 0 means the course's own bound.
    static RaceReplayResult Run(const RaceCourse& course, const RaceSetting& setting, const RaceRecord& record,
                                int32_t maxFrames = 0);
};
