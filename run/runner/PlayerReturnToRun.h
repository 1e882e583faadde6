#pragma once
// PlayerReturnToRun: the shared work of the one-shot move states (lane changes
// and side bumps): when the state is left while the runner still asks for that
// move, the runner goes back to running. A status written meanwhile (a jump
// started during a lane change) is left alone. Each subclass names its status.
#include "core/Enums.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Ref.h"

class PlayerController;
class RacePlayer;

class PlayerReturnToRun : public engine::StateMachineBehaviour {
  public:
    explicit PlayerReturnToRun(AniStatus status) : status_(status) {}

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

  private:
    AniStatus status_;
    engine::Ref<PlayerController> runner_;
    engine::Ref<RacePlayer> racer_;  // the race's racer wearing this model, if any
};
