#pragma once
// RaceWorld: the race frames of one race on one course. It owns the moving
// obstacles' state and steps them and then every racer, in the racers' order,
// once per race frame of 0.01 s; the display frames only decide how many race
// frames are due (RaceClock). The game's race controller and the server's
// replay both step through it. Owns no racer.
#include <cstdint>
#include <vector>

#include "race/sim/RaceCourse.h"
#include "race/sim/RacerSim.h"

// Turns display frame times into whole race frames. Counts in microseconds so
// that the sum of many display frames does not drift with float rounding.
class RaceClock {
  public:
    static constexpr int64_t kFrameMicros = 10000;
    // Adds one display frame; returns how many race frames are now due.
    int32_t Advance(double displaySeconds);
    void Reset() { accumulated_ = 0; }

  private:
    int64_t accumulated_ = 0;
};

class RaceWorld {
  public:
    void Attach(const RaceCourse& course);
    // Racers are stepped in the order they were added: the player, then the opponents.
    void AddRacer(RacerSim* racer) { racers_.push_back(racer); }
    void ClearRacers() { racers_.clear(); }
    const std::vector<RacerSim*>& Racers() const { return racers_; }

    // Puts the moving obstacles at their start and the clock at frame 0.
    void Start();
    // One race frame: the movers move, then every racer simulates the frame.
    void StepFrame();
    int32_t CurrentFrame() const { return currentFrame_; }
    const float* MoverX() const { return moverX_.data(); }
    const RaceCourse* Course() const { return course_; }

  private:
    const RaceCourse* course_ = nullptr;
    std::vector<RacerSim*> racers_;
    std::vector<float> moverX_;
    std::vector<int32_t> moverDir_;
    std::vector<const RaceCourseItem*> movers_;
    int32_t currentFrame_ = 0;
};
