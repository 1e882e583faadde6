#pragma once
// PlayerFittingRoom: on the poses the fitting room plays directly (the side
// jumps of a role switch); when one has nearly played (0.95, once per entry)
// the character goes back to its idle pose "player_idel".
#include "platform/anim/StateMachineBehaviour.h"

class PlayerFittingRoom : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;

  private:
    bool done_ = false;
};
