#pragma once
// PlayerDeadLayer: on the character's death sub-state machine. Entering it
// consumes the "AniStatus" request and picks the death variant ("DeadStatus"):
// 0 for a death in the air, 1 after a second side bump, else a random ground
// variant 1 to 3; variant 1 staggers the runner back. One instance per animator.
#include "platform/anim/StateMachineBehaviour.h"

class PlayerDeadLayer : public engine::StateMachineBehaviour {
  public:
    void OnStateMachineEnter(engine::Animator& animator, int stateMachinePathHash) override;
};
