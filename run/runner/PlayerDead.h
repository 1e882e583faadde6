#pragma once
// PlayerDead: on the death clips; when one has nearly played (normalized time
// 0.95) it raises the game manager's onPlayerDead, once per entry, so that the
// run frame offers a revive. One instance per animator.
#include "platform/anim/StateMachineBehaviour.h"

class PlayerDead : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;

  private:
    bool pending_ = false;  // the event of this entry is still to come
};
