#pragma once
// HeadlessDemo: the scripted player of a headless run. Once a run has started it
// swipes every 1.5 s in a direction drawn from the seed (lane changes, jumps,
// rolls), and it writes what happened — lane changes, jumps, rolls, floor
// recyclings, theme switches and a position line every 5 s — so that the same
// seed prints the same lines. Its last line gives the run's coins, score, hits
// and deaths; a death ends the run (the revive offer is declined). An engine system: it looks after
// every frame.
#include <cstdint>
#include <ostream>

#include "core/Enums.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "run/autopilot/Autopilot.h"

namespace engine {
class Engine;
}

class HeadlessDemo : public engine::EngineSystem {
  public:
    HeadlessDemo(engine::Engine& engine, uint64_t seed, std::ostream& out);
    ~HeadlessDemo() override;
    void EndFrame() override;
    // Writes the summary line.
    void Finish();

  private:
    engine::Engine& engine_;
    engine::Pcg32 rng_;
    // Counts hits and deaths without steering; ends the run at death.
    Autopilot watcher_;
    std::ostream& out_;
    bool started_ = false;
    int64_t startFrame_ = 0;
    double startTime_ = 0.0;  // game time at the start of the run (frames need not be 1/30 s)
    int64_t nextSwipe_ = 0;
    Position lane_ = Position::Middle;
    AniStatus status_{};
    float lastFloorZ_ = 0.0f;
    int theme_ = 0;
    int swipes_ = 0, laneChanges_ = 0, jumps_ = 0, rolls_ = 0, recyclings_ = 0, themeSwitches_ = 0;
};
