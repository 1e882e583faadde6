#pragma once
// AnimatorExtensions: a timed step that waits for an animation state to finish.
// Start it on the component that waits:
//
//   StartCoroutine(AnimatorExtensions::WaitStateFinish(animator, "Show", [this] { ... }));
//
// From one frame after it starts, once a display frame, it reads the current
// state of the first layer; as soon as that is not `stateName` or has played to
// normalized time 1, it calls `callback` once and ends. An animator destroyed
// meanwhile ends the wait without the callback.
#include <functional>
#include <string>

#include "platform/core/Coroutine.h"

namespace engine {
class Animator;
}

class AnimatorExtensions {
  public:
    static engine::Routine WaitStateFinish(engine::Animator* animator, std::string stateName,
                                           std::function<void()> callback);
};
