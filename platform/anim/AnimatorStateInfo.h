#pragma once
// AnimatorStateInfo: a snapshot of one playing state of an animator layer, as
// Animator::GetCurrentAnimatorStateInfo returns it and state behaviours receive
// it. A plain value: copying it is free and it never refers back to the animator.
#include <cstdint>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int32_t fullPathHash = 0;     // NameHash("Layer.Machine.State")
    int32_t shortNameHash = 0;    // NameHash("State")
    int32_t layerNameHash = 0;    // NameHash("Layer.State")
    int32_t machineNameHash = 0;  // NameHash("Machine.State")
    // Playback position in passes of the clip: 0 on entry, 1.0 at the end of the
    // first pass, and on past 1 (1.5 is half way through the second loop). A state
    // that does not loop keeps counting too while its pose holds the last frame.
    float normalizedTime = 0.0f;
    float length = 0.0f;           // seconds of one pass of the clip (1 for a state without clip)
    float speed = 1.0f;            // the state's own speed
    float speedMultiplier = 1.0f;  // the value of its speed parameter, 1 without one
    bool loop = false;
    bool valid = false;  // false for "no state" (no controller, or no next state)

    // True when `name` is the state's short name, its full path, "Layer.State" or
    // "Machine.State".
    bool IsName(std::string_view name) const;
};

}  // namespace engine
