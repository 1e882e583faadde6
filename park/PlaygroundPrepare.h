#pragma once
// PlaygroundPrepare: on a ride's resting state (riders boarding between two
// rides). Each entry decides how the next ride begins: "PlaygroundState" 0 runs
// it up from standing (the start state), 1 lets it glide straight into riding;
// "PlaygroundTime" -1 leaves the ride's length to the riding state. One
// instance per ride animator.
#include "platform/anim/StateMachineBehaviour.h"

class PlaygroundPrepare : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};
