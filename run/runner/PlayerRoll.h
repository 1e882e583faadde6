#pragma once
// PlayerRoll: on the roll state. While it plays the runner counts as rolling
// (isRoll) and its capsule is as short as it gets, with its foot left where it
// stood; entering consumes the "AniStatus" request, so a new roll needs a
// forced write. Near the clip's end (0.95, once per entry) the runner goes on
// running on the ground, or falling in the air. One instance per animator.
#include <glm/glm.hpp>

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CharacterController;
}
class PlayerController;
class RacePlayer;

class PlayerRoll : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

  private:
    engine::Ref<engine::CharacterController> capsule_;
    engine::Ref<PlayerController> runner_;
    engine::Ref<RacePlayer> racer_;  // the race's racer wearing this model, if any
    float height_ = 0.0f;     // the capsule's height before the roll
    glm::vec3 center_{0.0f};  // and its centre
    bool shrunk_ = false;     // height_ and center_ hold a capsule to restore
    bool done_ = false;
};
