#pragma once
// Ease: the easing curves a tween's progress runs through. Every curve maps 0 to
// 0 and 1 to 1; the Back curves overshoot between the ends, the others stay in
// [0, 1]. An Out curve is its In curve played backwards (Out(t) = 1 - In(1 - t)),
// an InOut curve runs the In curve over the first half and the Out curve over the
// second.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value of progress `t` (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

}  // namespace engine
