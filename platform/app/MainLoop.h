#pragma once
// MainLoop: drives an engine frame after frame. Headless it advances a fixed
// step as fast as it can; windowed it paces frames to the target frame rate and
// measures real time. It stops after a frame limit or when the application quits.
#include <cstdint>
#include <functional>

namespace engine {

class Engine;

struct MainLoopOptions {
    bool headless = true;
    double fixedDelta = 1.0 / 30.0;  // headless frame time
    int64_t maxFrames = -1;          // -1: until quit
};

class MainLoop {
  public:
    MainLoop(Engine& engine, MainLoopOptions options) : engine_(engine), options_(options) {}
    // Runs until the frame limit or a quit; returns the number of frames run.
    int64_t Run(const std::function<void()>& afterFrame = {});

  private:
    Engine& engine_;
    MainLoopOptions options_;
};

}  // namespace engine
