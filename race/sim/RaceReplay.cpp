/*
 * Steps a single racer through a RaceWorld until it finishes or the frame limit is reached, then
 * copies out its final state.
 */
#include "race/sim/RaceReplay.h"

#include <algorithm>

#include "race/sim/RaceWorld.h"

RaceReplayResult RaceReplay::Run(const RaceCourse& course, const RaceSetting& setting, const RaceRecord& record,
                                 int32_t maxFrames) {
    // slowdownSpeed is negative, so the bound is taken at the slowed speed: 8 - 2 = 6 units per
    // second with the default tuning.
    const int32_t bound = course.FrameBound(setting.standardSpeed + setting.slowdownSpeed);
    const int32_t limit = maxFrames > 0 ? std::min(maxFrames, bound) : bound;
    RacerSim racer;
    racer.Attach(course, setting);
    // RaceReady resets the racer's state but not its record, so the inputs survive it.
    racer.Record().inputs = record.inputs;
    racer.RaceReady();
    RaceWorld world;
    world.Attach(course);
    world.AddRacer(&racer);
    racer.RaceStart();
    RaceReplayResult result;
    while (racer.IsRacing() && world.CurrentFrame() < limit) world.StepFrame();
    result.framesRun = world.CurrentFrame();
    result.finished = racer.IsFinished();
    result.finishFrame = result.finished ? racer.State().raceTime : 0;
    result.state = racer.State();
    return result;
}
