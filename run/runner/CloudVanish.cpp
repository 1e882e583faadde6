/*
 * Polls the state's normalized time on each update and deactivates the animator's node at 1.
 */
#include "run/runner/CloudVanish.h"

#include "platform/anim/Animator.h"
#include "platform/core/Node.h"

using namespace engine;

void CloudVanish::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int) {
    if (state.normalizedTime >= 1.0f) animator.GetNode()->SetActive(false);
}
