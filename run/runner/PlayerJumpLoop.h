#pragma once
// PlayerJumpLoop: on the in-air states (the jump loop, and the fall after a
// flight); while a run plays, landing on the ground sends the runner back to
// running, unless it rolls. One instance per animator.
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CharacterController;
}
class PlayerController;
class RacePlayer;

class PlayerJumpLoop : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;

  private:
    engine::Ref<engine::CharacterController> capsule_;
    engine::Ref<PlayerController> runner_;
    engine::Ref<RacePlayer> racer_;  // the race's racer wearing this model, if any
};
