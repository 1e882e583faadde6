#pragma once
// PlayerRun: on the character's run state. In a run it plays the run clip
// faster as the run speeds up ("RunSpeed" 1.0 at the starting speed 8, 1.7 at
// 15); once per entry, when the clip first nears its end, it may pick the rare
// run variant ("RunStatus", one chance in twenty). One instance per animator.
#include <string>

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class RacePlayer;

class PlayerRun : public engine::StateMachineBehaviour {
    RUNNER_FIELDS(starterSpeed);

  public:
    float starterSpeed = 8.0f;  // the run speed at which the clip plays at its own pace

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;

  private:
    bool once_ = false;      // the rare-variant draw of this entry is still to come
    std::string sceneName_;  // the active scene when the state was entered
    engine::Ref<RacePlayer> racer_;  // the race's racer wearing this model, if any
};
