#pragma once
// Touch: one finger on the screen as this frame's input snapshot reports it.
// Positions are in pixels with the origin at the bottom-left corner and y up.
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase : uint8_t {
    Began,       // went down this frame
    Moved,       // down, and moved since the last frame
    Stationary,  // down, and did not move since the last frame
    Ended,       // lifted this frame
    Canceled,    // taken away by the system this frame
};

struct Touch {
    // The lowest number not used by another finger on the screen when this one
    // went down; kept until it is lifted.
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the last frame; zero when it began
};

}  // namespace engine
