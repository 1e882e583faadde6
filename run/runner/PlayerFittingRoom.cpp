/*
 * Sends a directly played pose back to idle near its end; the flag, reset on entry, keeps further
 * updates of that entry from calling Play again.
 */
#include "run/runner/PlayerFittingRoom.h"

#include "platform/anim/Animator.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void PlayerFittingRoom::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {
    done_ = false;
}

void PlayerFittingRoom::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) {
    if (done_ || state.normalizedTime < 0.95f) return;
    done_ = true;
    animator.Play(PlayerController::player_idel, 0);
}
