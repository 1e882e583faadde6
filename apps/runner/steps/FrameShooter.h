#pragma once
// FrameShooter: takes a screenshot each time the top of the interface changes
// (the scene, the current frame or the overlay on top), so that a scenario
// played windowed leaves one picture of every frame a player went through.
// Files are numbered in order: "03_ScenePlayground_MainFrameWrapper.png". An
// engine system; the script runner owns it and makes it again for each engine.
//
// The picture is asked for on the frame the change is seen and drawn with the
// next one, before a script's tap on the new frame can take effect (a tap is
// released two frames after it is queued).
#include <string>

#include "platform/core/EngineSystem.h"

namespace engine {
class Engine;
}

class FrameShooter : public engine::EngineSystem {
  public:
    FrameShooter(engine::Engine& engine, std::string folder, int firstNumber);
    ~FrameShooter() override;
    FrameShooter(const FrameShooter&) = delete;
    FrameShooter& operator=(const FrameShooter&) = delete;

    void EndFrame() override;

    // What is on top now: "SCENE_FRAME" or "SCENE_FRAME_OVERLAY".
    static std::string TopName();

    // The number the next picture gets (a new engine after a restart goes on from it).
    int NextNumber() const { return next_; }

  private:
    engine::Engine& engine_;
    std::string folder_;
    int next_;
    std::string shown_;  // the top last seen
};
