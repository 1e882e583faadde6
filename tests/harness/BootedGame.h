#pragma once
// BootedGame: the real game booted headless in a fresh engine context, as the
// executable boots it (SetupGame, the assets of the tree, a data folder of its
// own) and with a fixed seed. Whole-game tests and benchmarks own one; the data
// folder goes away with it. Frames run at a fixed step.
#include <cstdint>
#include <string_view>

#include "platform/core/Engine.h"
#include "tests/harness/TempFolder.h"

namespace engine::test {

class BootedGame {
  public:
    static constexpr double kFrame = 1.0 / 30.0;

    struct Options {
        uint64_t seed = 1;
        // The developer option that goes from the login scene straight into a run.
        bool startRun = true;
        // Bone poses as a window would draw them; headless runs do without.
        bool samplePoses = false;
    };

    BootedGame();
    explicit BootedGame(const Options& options);
    ~BootedGame();
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    // Loads the first scene of the game (the login scene) at once.
    void Start();
    void RunFrames(int frames);
    // Frames until the run is under way (the run scene loaded, the runner set and
    // the manager playing); false when it did not get there in maxFrames.
    bool UntilRunning(int maxFrames = 300);

    Engine& GetEngine() { return engine_; }
    const TempFolder& DataFolder() const { return data_; }

  private:
    TempFolder data_;
    Engine engine_;
};

}  // namespace engine::test
