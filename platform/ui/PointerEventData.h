#pragma once
// PointerEventData: what the event system tells a handler about one pointer (a
// finger, the mouse, or a scripted tap): where it is and was pressed, how far
// it moved this frame, and which objects it entered, pressed and drags. The
// event system owns one per pointer and passes it by reference for the length
// of a call; handlers may clear useDragThreshold when a drag starts (a slider
// follows the finger at once). Positions are screen pixels, origin bottom-left.
#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace engine {

class Node;

struct PointerEventData {
    int pointerId = 0;         // the finger id; -1 the hovering mouse; kTapPointer a scripted tap
    int button = 0;            // 0 the primary button (touches are always 0)
    glm::vec2 position{0.0f};  // now
    glm::vec2 delta{0.0f};     // since the last frame
    glm::vec2 pressPosition{0.0f};

    Ref<Node> pointerEnter;     // the object under the pointer
    Ref<Node> pointerPress;     // the object that took the press (and gets up and click)
    Ref<Node> rawPointerPress;  // the object hit when pressed, handler or not
    Ref<Node> pointerDrag;      // the object that takes the drag
    Ref<Node> pointerCurrent;   // the object hit at the last raycast

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    static constexpr int kTapPointer = -100;
};

}  // namespace engine
