/*
 * Turns the runner's height, its bump count or a random draw into the integer that selects the
 * death clip.
 */
#include "run/runner/PlayerDeadLayer.h"

#include "platform/anim/Animator.h"
#include "platform/core/NameHash.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "run/runner/PlayerController.h"

using namespace engine;

namespace {
constexpr float kAirborneHeight = 0.5f;  // above this the death is a fall through the air
}

void PlayerDeadLayer::OnStateMachineEnter(Animator& animator, int) {
    static const int32_t aniStatus = NameHash("AniStatus");
    static const int32_t deadStatus = NameHash("DeadStatus");
    // Only the animator's request is consumed here; the runner's playerStatus keeps its last
    // value.
    animator.SetInteger(aniStatus, -1);
    Node* node = animator.GetNode();
    PlayerController* runner = node->GetComponent<PlayerController>();
    // Height is tested before bumps: at y 0.6 a runner bumped twice still gets variant 0, while
    // exactly 0.5 counts as on the ground.
    if (node->Position().y > kAirborneHeight) {
        animator.SetInteger(deadStatus, 0);
    } else if (runner && runner->touchTimes >= 2) {
        animator.SetInteger(deadStatus, 1);  // a second side bump
    } else {
        const int variant = Random::Range(1, 4);
        animator.SetInteger(deadStatus, variant);
        if (variant == 1 && runner) runner->MoveBack();
    }
}
