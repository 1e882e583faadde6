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
//
// In the browser the page's animation frames drive the loop (the display's
// refresh, 60 a second on most phones): each one that comes at least a frame
// interval after the last frame runs a frame, the others pass. Run then returns
// at once, before any frame has run (the page must get control back to show
// anything): the engine and whatever the frames use must outlive the call, and
// `ended` is called with the frame count once the loop stops.
#include <cstdint>
#include <functional>

namespace engine {

class Engine;

struct MainLoopOptions {
    bool headless = true;
    double fixedDelta = 1.0 / 30.0;  // headless frame time
    int64_t maxFrames = -1;          // -1: until quit
    bool paced = true;               // windowed: hold frames to the target frame rate
    // Browser only: called when the loop stops, since Run returns before it starts there.
    std::function<void(int64_t frames)> ended = nullptr;
};

class MainLoop {
  public:
    MainLoop(Engine& engine, MainLoopOptions options) : engine_(engine), options_(options) {}
    // Runs until the frame limit or a quit; returns the number of frames run.
    int64_t Run(const std::function<void()>& afterFrame = {});

    // Seconds slept for pacing over the whole run (what the frames did not use).
    double SleptSeconds() const { return slept_; }

  private:
    int64_t RunInBrowser(const std::function<void()>& afterFrame);

    Engine& engine_;
    MainLoopOptions options_;
    double slept_ = 0.0;
};

}  // namespace engine
