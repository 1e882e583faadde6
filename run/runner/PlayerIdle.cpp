/*
 * Draws a new idle variant on each entry; the range leaves out its upper bound, so 2 never comes
 * up.
 */
#include "run/runner/PlayerIdle.h"

#include "platform/anim/Animator.h"
#include "platform/core/NameHash.h"
#include "platform/core/Random.h"

using namespace engine;

void PlayerIdle::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    static const int32_t idleStatus = NameHash("IdleStatus");
    animator.SetInteger(idleStatus, Random::Range(0, 2));
}
