#pragma once
// CloudVanish: on the flight cloud's vanishing state. When the clip (the puffs
// swelling, drifting apart and shrinking to nothing) has played, the cloud's
// node is switched off; the runner destroys its clouds at the next reset.
#include "platform/anim/StateMachineBehaviour.h"

class CloudVanish : public engine::StateMachineBehaviour {
  public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;
};
