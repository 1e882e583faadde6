#pragma once
// RawInputEvent: one thing a device did — a finger went down, the mouse moved, a
// key came up, text was typed — in the engine's terms (pixels, y up, KeyCode).
// The input system turns window events and injected input alike into these and
// the frame's snapshot is built from them, so both paths behave the same.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/input/KeyCode.h"

namespace engine {

enum class RawInputKind : uint8_t {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    MouseDown,
    MouseUp,
    MouseMove,
    KeyDown,
    KeyUp,
    Text,
    MouseWheel,  // position.y: the wheel's notches this event, > 0 away from the user
};

struct RawInputEvent {
    static constexpr size_t kTextCapacity = 32;  // bytes of UTF-8, with the terminating zero

    RawInputKind kind = RawInputKind::MouseMove;
    int64_t device = 0;  // the touch device (fingers)
    int64_t finger = 0;  // the device's finger number (fingers)
    glm::vec2 position{0.0f};
    int button = 0;          // 0 left, 1 right, 2 middle (mouse)
    bool touchCopy = false;  // mouse events the system made from a touch: they stand in for no touch
    KeyCode key = KeyCode::None;
    char text[kTextCapacity] = {};  // whole UTF-8 characters (Text)
};

}  // namespace engine
