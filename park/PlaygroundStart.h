#pragma once
// PlaygroundStart: on a ride's run-up state. On entry it fixes how long the
// riding that follows lasts ("PlaygroundTime" 10 to 19 s) and holds the ride
// still for a pause of 3 or 4 s (the animator's speed 0: the last riders sit
// down); then the run-up plays, and when it has nearly played (95 % of the
// state) it asks for the riding state ("PlaygroundState" 1). One instance per
// ride animator.
#include "platform/anim/StateMachineBehaviour.h"

class PlaygroundStart : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;

    // Seconds of the pause still to wait (0 once the run-up plays).
    float PauseLeft() const { return pause_; }

  private:
    float pause_ = 0.0f;
    bool started_ = false;
};
