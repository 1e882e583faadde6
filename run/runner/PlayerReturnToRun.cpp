/*
 * Entry looks up the runner and racer, either of which may be absent, and exit compares each one's
 * own status with status_ before writing Run.
 */
#include "run/runner/PlayerReturnToRun.h"

#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "race/RacePlayer.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void PlayerReturnToRun::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    runner_ = animator.GetNode()->GetComponent<PlayerController>();
    racer_ = animator.GetNode()->GetComponentInParent<RacePlayer>();
}

// Acting on exit rather than at a clip time also covers a move that is cut short.
void PlayerReturnToRun::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    PlayerController* runner = runner_.Get();
    if (runner && runner->playerStatus == status_) runner->ChangePlayerStatus(AniStatus::Run, false);
    RacePlayer* racer = racer_.Get();
    if (racer && racer->playerStatus == status_) racer->ChangePlayerStatus(AniStatus::Run, false);
}
