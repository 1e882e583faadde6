#pragma once
// MainLoop: drives an engine frame after frame. Headless it advances a fixed
// step as fast as it can; windowed it paces frames to the target frame rate and
// measures real time. It stops after a frame limit or when the application quits.
//
// Pacing sleeps until the frame's due time and never spins: frames are due on a
// fixed schedule (1/rate apart), so an early or late wake-up does not drift the
// rate; a frame that is more than one interval late restarts the schedule
// instead of running a burst of frames to catch up. Unpaced, frames follow each
// other at once (the renderer still keeps at most two queued).
#include <cstdint>
#include <functional>

namespace engine {

class Engine;

struct MainLoopOptions {
    bool headless = true;
    double fixedDelta = 1.0 / 30.0;  // headless frame time
    int64_t maxFrames = -1;          // -1: until quit
    bool paced = true;               // windowed: hold frames to the target frame rate
};

class MainLoop {
  public:
    MainLoop(Engine& engine, MainLoopOptions options) : engine_(engine), options_(options) {}
    // Runs until the frame limit or a quit; returns the number of frames run.
    int64_t Run(const std::function<void()>& afterFrame = {});

    // Seconds slept for pacing over the whole run (what the frames did not use).
    double SleptSeconds() const { return slept_; }

  private:
    Engine& engine_;
    MainLoopOptions options_;
    double slept_ = 0.0;
};

}  // namespace engine
