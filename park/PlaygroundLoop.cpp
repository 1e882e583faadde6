/*
 * Times the riding state: entry settles the length and restarts the count, and the updates add
 * game time until it is reached.
 */
#include "park/PlaygroundLoop.h"

#include "park/RideParameters.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

using namespace engine;

void PlaygroundLoop::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    elapsed_ = 0.0f;
    duration_ = animator.GetFloat(RideParameters::Time());
    if (duration_ < 0.0f) {
        duration_ = static_cast<float>(Random::Range(20, 40));
        animator.SetFloat(RideParameters::Time(), duration_);
    }
}

void PlaygroundLoop::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
    // Tested before adding, so the request goes out on the update after the time is reached.
    if (elapsed_ >= duration_)
        animator.SetInteger(RideParameters::State(), 2);
    else
        elapsed_ += Time::DeltaTime();
}
