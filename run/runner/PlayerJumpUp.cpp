/*
 * Hands a jump from take-off to the air by clip time alone, without checking that the capsule has
 * left the ground; PlayerJumpLoop then watches for the landing.
 */
#include "run/runner/PlayerJumpUp.h"

#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "race/RacePlayer.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void PlayerJumpUp::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    runner_ = animator.GetNode()->GetComponent<PlayerController>();
    racer_ = animator.GetNode()->GetComponentInParent<RacePlayer>();
    done_ = false;
}

void PlayerJumpUp::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
    if (done_ || state.normalizedTime < 0.95f) return;
    // Latched so that later frames past 0.95 cannot overwrite a newer status, such as a roll, with
    // JumpLoop.
    done_ = true;
    if (PlayerController* runner = runner_.Get()) runner->ChangePlayerStatus(AniStatus::JumpLoop, false);
    if (RacePlayer* racer = racer_.Get()) racer->ChangePlayerStatus(AniStatus::JumpLoop, false);
}
