#pragma once
// PlayerJumpUp: on the jump take-off states; when the take-off has nearly
// played (normalized time 0.95, once per entry) the runner goes over to the
// in-air state. One instance per animator.
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Ref.h"

class PlayerController;
class RacePlayer;

class PlayerJumpUp : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;

  private:
    engine::Ref<PlayerController> runner_;
    engine::Ref<RacePlayer> racer_;  // the race's racer wearing this model, if any
    bool done_ = false;
};
