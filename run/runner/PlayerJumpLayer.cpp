/*
 * Writes a fresh random 0 or 1 whenever the jump machine is entered; the bound 2 is excluded.
 */
#include "run/runner/PlayerJumpLayer.h"

#include "platform/anim/Animator.h"
#include "platform/core/NameHash.h"
#include "platform/core/Random.h"

using namespace engine;

void PlayerJumpLayer::OnStateMachineEnter(Animator& animator, int) {
    static const int32_t jumpStatus = NameHash("JumpStatus");
    animator.SetInteger(jumpStatus, Random::Range(0, 2));
}
