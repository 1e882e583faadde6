/*
 * Draws 0 or 1 for the next ride's beginning and resets the length, so that the previous ride's
 * seconds are not reused.
 */
#include "park/PlaygroundPrepare.h"

#include "park/RideParameters.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"

using namespace engine;

void PlaygroundPrepare::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    animator.SetInteger(RideParameters::State(), Random::Range(0, 2));
    animator.SetFloat(RideParameters::Time(), -1.0f);
}
