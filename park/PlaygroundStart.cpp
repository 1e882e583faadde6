/*
 * Delays a ride's run-up by stopping its animator on entry, counting the pause down in the updates
 * and then restoring the speed once.
 */
#include "park/PlaygroundStart.h"

#include "park/RideParameters.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

using namespace engine;

void PlaygroundStart::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetFloat(RideParameters::Time(), static_cast<float>(Random::Range(10, 20)));
    pause_ = static_cast<float>(Random::Range(3, 5));
    started_ = false;
    animator.SetSpeed(0.0f);
}

void PlaygroundStart::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) {
    if (pause_ <= 0.0f) {
        // The speed is set a single time, so later updates do not overwrite it.
        if (!started_) {
            started_ = true;
            animator.SetSpeed(1.0f);
        }
    } else {
        // The pause runs on game time while the animator stands.
        pause_ -= Time::DeltaTime();
        // Clamped so that PauseLeft never reports a negative wait.
        if (pause_ < 0.0f) pause_ = 0.0f;
    }
    if (state.normalizedTime >= 0.95f) animator.SetInteger(RideParameters::State(), 1);
}
