#pragma once
// PlayerTouchRight: on the side bump that throws the runner to the right; leaving
// it returns the runner to running if it still asks for it (see PlayerReturnToRun).
#include "run/runner/PlayerReturnToRun.h"

class PlayerTouchRight : public PlayerReturnToRun {
  public:
    PlayerTouchRight() : PlayerReturnToRun(AniStatus::TouchRight) {}
};
