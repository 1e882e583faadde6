#pragma once
// PlayerTouchLeft: on the side bump that throws the runner to the left; leaving
// it returns the runner to running if it still asks for it (see PlayerReturnToRun).
#include "run/runner/PlayerReturnToRun.h"

class PlayerTouchLeft : public PlayerReturnToRun {
  public:
    PlayerTouchLeft() : PlayerReturnToRun(AniStatus::TouchLeft) {}
};
