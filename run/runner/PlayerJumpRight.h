#pragma once
// PlayerJumpRight: on the lane change to the right; leaving it returns the runner
// to running if it still asks for that move (see PlayerReturnToRun).
#include "run/runner/PlayerReturnToRun.h"

class PlayerJumpRight : public PlayerReturnToRun {
  public:
    PlayerJumpRight() : PlayerReturnToRun(AniStatus::JumpRight) {}
};
