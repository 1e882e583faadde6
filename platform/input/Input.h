#pragma once
// Input: this frame's input as game code reads it, from the current engine's
// input system (see InputSystem for where it comes from and InputSnapshot for
// what the phases mean). Positions are in pixels, origin bottom-left, y up.
// Mouse buttons: 0 left, 1 right, 2 middle.
#include <glm/glm.hpp>
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace engine {

class Input {
  public:
    static int TouchCount();
    static const Touch& GetTouch(int index);

    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // came up this frame
    static bool GetKeyHeld(KeyCode key);  // is down
    // A key or mouse button went down this frame.
    static bool AnyKeyDown();

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButtonHeld(int button);
    static glm::vec2 MousePosition();

    // UTF-8 text typed this frame, for input fields.
    static const std::string& TextInput();
};

}  // namespace engine
