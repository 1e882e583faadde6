#include "run/runner/PlayerRoll.h"

#include "platform/anim/Animator.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"
#include "platform/physics/CharacterController.h"
#include "race/RacePlayer.h"
#include "run/runner/PlayerController.h"

using namespace engine;

void PlayerRoll::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    static const int32_t aniStatus = NameHash("AniStatus");
    Node* node = animator.GetNode();
    capsule_ = node->GetComponent<CharacterController>();
    runner_ = node->GetComponent<PlayerController>();
    // A racer's roll (how long it stays low) is counted inside its race frames;
    // the state only plays it out.
    racer_ = node->GetComponentInParent<RacePlayer>();
    done_ = false;
    if (PlayerController* runner = runner_.Get()) runner->isRoll = true;
    if (CharacterController* c = capsule_.Get()) {
        height_ = c->Height();
        center_ = c->Center();
        c->SetHeight(0.0f);  // the capsule keeps at least a sphere of its radius
        // The capsule shrinks about its centre; lowering the centre by as much
        // keeps its foot on the ground, so the runner does not drop while rolling
        // and does not start inside the floor when it stands up again.
        c->SetCenter(center_ - glm::vec3(0.0f, 0.5f * (height_ - c->Height()), 0.0f));
        shrunk_ = true;
    }
    animator.SetInteger(aniStatus, -1);
}

void PlayerRoll::OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) {
    if (done_ || state.normalizedTime < 0.95f) return;
    done_ = true;
    PlayerController* runner = runner_.Get();
    if (!runner) {
        if (RacePlayer* racer = racer_.Get())
            racer->ChangePlayerStatus(racer->IsGrounded() ? AniStatus::Run : AniStatus::JumpLoop, false);
        return;
    }
    CharacterController* c = capsule_.Get();
    runner->ChangePlayerStatus(c && c->IsGrounded() ? AniStatus::Run : AniStatus::JumpLoop, false);
}

void PlayerRoll::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    if (CharacterController* c = capsule_.Get(); c && shrunk_) {
        c->SetHeight(height_);
        c->SetCenter(center_);
    }
    shrunk_ = false;
    if (PlayerController* runner = runner_.Get()) runner->isRoll = false;
}
