/*
 * On exit, compares the runner's current status with the one its subclass passed in, and writes
 * Run only on a match.
 */
#include "run/runner/PlayerReturnToRun.h"

#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void PlayerReturnToRun::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    runner_ = animator.GetNode()->GetComponent<PlayerController>();
}

void PlayerReturnToRun::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    PlayerController* runner = runner_.Get();
    // If a jump began during a lane change, the status no longer matches; writing Run would cancel
    // that jump.
    if (runner && runner->playerStatus == status_) runner->ChangePlayerStatus(AniStatus::Run, false);
}
