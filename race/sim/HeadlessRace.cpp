/*
 * Runs races in plain loops, turning display frames into race frames through a RaceClock. Run
 * plays a full field with the autopilot as the player and collects times, states and the player's
 * record. ReplayAtRate steps a single racer from a finished record, with no autopilot and no
 * opponents.
 */
#include "race/sim/HeadlessRace.h"

#include "race/sim/RaceWorld.h"

HeadlessRaceResult HeadlessRace::Run(const RaceCourse& course, const RaceSetting& setting,
                                     const std::array<RaceRecord, 2>& opponents, RaceAutopilot& autopilot,
                                     int32_t fps, int32_t maxDisplayFrames) {
    std::array<RacerSim, 3> racers;
    RaceWorld world;
    world.Attach(course);
    for (size_t i = 0; i < racers.size(); ++i) {
        racers[i].Attach(course, setting);
        racers[i].SetPlayer(i == 0);
        if (i > 0) racers[i].Record() = opponents[i - 1];
        // Room for 4096 more inputs keeps the list from reallocating during a usual race.
        racers[i].Record().inputs.reserve(racers[i].Record().inputs.size() + 4096);
        racers[i].RaceReady();
        world.AddRacer(&racers[i]);
    }
    for (RacerSim& r : racers) r.RaceStart();
    RaceClock clock;
    // fps must be above 0, since it is the divisor.
    const double frameTime = 1.0 / static_cast<double>(fps);
    HeadlessRaceResult result;
    RacerSim& player = racers[0];
    while (!player.IsFinished() && result.displayFrames < maxDisplayFrames) {
        ++result.displayFrames;
        // The player's input of this display frame acts on the next race frame.
        if (auto in = autopilot.Decide(player, world.MoverX())) {
            player.RecordInput(world.CurrentFrame() + 1, *in);
        }
        const int32_t due = clock.Advance(frameTime);
        // The finish is tested before each step, so race frames still due after the player crosses
        // the line are dropped.
        for (int32_t k = 0; k < due && !player.IsFinished(); ++k) world.StepFrame();
    }
    // Must be read before RaceEnd, which gives racers still on the course an estimated time; the
    // times below are read after it.
    for (size_t i = 0; i < racers.size(); ++i) result.measured[i] = racers[i].IsFinished();
    for (RacerSim& r : racers) r.RaceEnd();
    for (size_t i = 0; i < racers.size(); ++i) {
        result.times[i] = racers[i].State().raceTime;
        result.states[i] = racers[i].State();
    }
    // If the display frames ran out first, this is no measured finish; measured[0] is then false.
    result.finishFrame = player.State().raceTime;
    result.playerRecord = player.Record();
    return result;
}

RacerState HeadlessRace::ReplayAtRate(const RaceCourse& course, const RaceSetting& setting, const RaceRecord& record,
                                      int32_t fps, int32_t maxDisplayFrames) {
    RacerSim racer;
    racer.Attach(course, setting);
    racer.SetPlayer(true);
    racer.Record() = record;
    racer.RaceReady();
    RaceWorld world;
    world.Attach(course);
    world.AddRacer(&racer);
    racer.RaceStart();
    RaceClock clock;
    const double frameTime = 1.0 / static_cast<double>(fps);
    for (int32_t n = 0; n < maxDisplayFrames && !racer.IsFinished(); ++n) {
        const int32_t due = clock.Advance(frameTime);
        for (int32_t k = 0; k < due && !racer.IsFinished(); ++k) world.StepFrame();
    }
    // RaceEnd is not called here, so a replay stopped by the frame limit returns the state as it
    // stood.
    return racer.State();
}
