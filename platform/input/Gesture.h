#pragma once
// Gesture: what a gesture event tells its handlers. Positions and movements are
// in pixels, origin bottom-left, y up.
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class Node;

enum class GestureEvent : uint8_t {
    TouchStart,          // a finger went down on an empty screen
    TouchUp,             // that finger was lifted
    TouchStart2Fingers,  // a second finger joined it: position is the midpoint
    TouchUp2Fingers,     // one of those two was lifted
    PinchUpdate,         // the two fingers' distance changed: pinchDelta
    DragStart,           // the one finger began to move, and a node lay under where it went down
    DragUpdate,          // it moved on: delta
    DragEnd,             // it was lifted: delta is its last movement
    SwipeStart,          // the one finger began to move (with or without a node under it)
    SwipeUpdate,
    SwipeEnd,
    Count
};

struct Gesture {
    GestureEvent event = GestureEvent::TouchStart;
    int fingerId = -1;  // the one finger; the first of two for two-finger events
    int touchCount = 0;
    glm::vec2 position{0.0f};
    glm::vec2 startPosition{0.0f};  // where the finger (or the two fingers' midpoint) went down
    // Drag and swipe: the movement since the last update. The first update carries
    // the whole way from the start, so updates add up to the finger's path. At the
    // end: the last movement if the finger was still moving when lifted, else zero.
    glm::vec2 delta{0.0f};
    float pinchDelta = 0.0f;      // change of the two fingers' distance; > 0 when they spread
    float fingerDistance = 0.0f;  // the two fingers' distance
    Node* target = nullptr;       // drags: the node picked under the start (for this call only)
    bool canceled = false;        // the gesture was cut short (a second finger, a cancelled touch)
};

}  // namespace engine
