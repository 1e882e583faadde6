/*
 * Entry arms a flag; the first update at 0.95 or later clears it, then raises the death event if a
 * game manager exists.
 */
#include "run/runner/PlayerDead.h"

#include "core/GameManager.h"

using namespace engine;

void PlayerDead::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {
    pending_ = true;
}

void PlayerDead::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
    if (!pending_ || state.normalizedTime < 0.95f) return;
    pending_ = false;
    if (GameManager* gm = GameManager::Instance()) gm->RaisePlayerDead();
}
