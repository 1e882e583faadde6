/*
 * Looks up the runner and its capsule on entry, then polls ground contact on each update to end
 * the in-air state.
 */
#include "run/runner/PlayerJumpLoop.h"

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/physics/CharacterController.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void PlayerJumpLoop::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    capsule_ = animator.GetNode()->GetComponent<CharacterController>();
    runner_ = animator.GetNode()->GetComponent<PlayerController>();
}

void PlayerJumpLoop::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {
    PlayerController* runner = runner_.Get();
    CharacterController* capsule = capsule_.Get();
    GameManager* gm = GameManager::Instance();
    if (!runner || !capsule || !gm || !gm->isPlaying) return;
    // A roll requested in the air must keep its status on landing, since writing Run here would
    // replace it. Further grounded updates change nothing, because an unforced write of the
    // current status is dropped.
    if (capsule->IsGrounded() && runner->playerStatus != AniStatus::Roll)
        runner->ChangePlayerStatus(AniStatus::Run, false);
}
