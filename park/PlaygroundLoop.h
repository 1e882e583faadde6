#pragma once
// PlaygroundLoop: on a ride's riding state. The ride lasts "PlaygroundTime"
// seconds — the 10 to 19 s its run-up chose, or, when it glided in without one
// (the parameter is negative), 20 to 39 s drawn here and written back; then it
// asks for the slow-down ("PlaygroundState" 2). One instance per ride animator.
#include "platform/anim/StateMachineBehaviour.h"

class PlaygroundLoop : public engine::StateMachineBehaviour {
  public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int layer) override;

    float Duration() const { return duration_; }
    float Elapsed() const { return elapsed_; }

  private:
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
};
