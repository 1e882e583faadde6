#pragma once
// PlayerJumpLayer: on the character's jump sub-state machine; each time the
// machine is entered it draws the jump variant ("JumpStatus" 0 or 1). The
// machine's entry reads the variant when it is entered, so a draw chooses the
// take-off of the next jump; the loop and landing follow the take-off played.
#include "platform/anim/StateMachineBehaviour.h"

class PlayerJumpLayer : public engine::StateMachineBehaviour {
  public:
    void OnStateMachineEnter(engine::Animator& animator, int stateMachinePathHash) override;
};
