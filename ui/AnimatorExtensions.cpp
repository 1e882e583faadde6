/*
 * Polls an animator from a coroutine and reports back when a named state is over.
 */
#include "ui/AnimatorExtensions.h"

#include "platform/anim/Animator.h"
#include "platform/core/Ref.h"

engine::Routine AnimatorExtensions::WaitStateFinish(engine::Animator* animator, std::string stateName,
                                                    std::function<void()> callback) {
    // The reference is tested after each resume, because the animator may be destroyed during the
    // wait.
    engine::Ref<engine::Animator> ref(animator);
    while (true) {
        co_await engine::NextFrame();
        if (!ref) co_return;
        const engine::AnimatorStateInfo info = ref->GetCurrentAnimatorStateInfo(0);
        if (!info.IsName(stateName) || info.normalizedTime >= 1.0f) break;
    }
    if (callback) callback();
}
