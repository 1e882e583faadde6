#pragma once
// PlayerJumpLeft: on the lane change to the left; leaving it returns the runner
// to running if it still asks for that move (see PlayerReturnToRun).
#include "run/runner/PlayerReturnToRun.h"

class PlayerJumpLeft : public PlayerReturnToRun {
  public:
    PlayerJumpLeft() : PlayerReturnToRun(AniStatus::JumpLeft) {}
};
