#pragma once
// PlayerIdle: on the character's idle state; each entry picks the idle variant
// that follows this pass ("IdleStatus" 0 or 1). One instance per animator.
#include "platform/anim/StateMachineBehaviour.h"

class PlayerIdle : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};
