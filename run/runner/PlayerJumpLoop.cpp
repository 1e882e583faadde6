/*
 * Ends a jump by polling: entry looks up the capsule, runner and racer from the animator's node,
 * and each update writes Run on the first frame that reports ground contact, whatever the clip's
 * time.
 */
#include "run/runner/PlayerJumpLoop.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/physics/CharacterController.h"
#include "race/RacePlayer.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void PlayerJumpLoop::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    capsule_ = animator.GetNode()->GetComponent<CharacterController>();
    runner_ = animator.GetNode()->GetComponent<PlayerController>();
    racer_ = animator.GetNode()->GetComponentInParent<RacePlayer>();
}

void PlayerJumpLoop::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {
    // A racer stands on the ground when its race frames say so (its capsule
    // follows the simulation and never moves by itself).
    if (RacePlayer* racer = racer_.Get()) {
        // A roll keeps its status on landing, since PlayerRoll itself writes the next one near the
        // end of its clip.
        if (racer->raceState() == RaceState::Racing && racer->IsGrounded() && racer->playerStatus != AniStatus::Roll)
            racer->ChangePlayerStatus(AniStatus::Run, false);
    }
    PlayerController* runner = runner_.Get();
    CharacterController* capsule = capsule_.Get();
    GameManager* gm = GameManager::Instance();
    if (!runner || !capsule || !gm || !gm->isPlaying) return;
    // The write is not forced, so further grounded frames in this state find Run already set and
    // change nothing.
    if (capsule->IsGrounded() && runner->playerStatus != AniStatus::Roll)
        runner->ChangePlayerStatus(AniStatus::Run, false);
}
