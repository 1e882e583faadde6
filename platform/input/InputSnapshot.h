#pragma once
// InputSnapshot: the input state one frame reads — touches with their phases,
// mouse buttons and position, keys down, held and up, typed text. The input
// system owns one per engine and rebuilds it at the start of every frame from
// the device events that arrived since the last frame.
//
// Every finger, mouse button and key changes state at most once per frame, so
// that no phase is ever lost: a finger that goes down and up between two frames
// reports Began in one frame and Ended in the next; a finger that goes down and
// moves reports Began at the point where it went down and Moved in the next
// frame. Events that would make a second change are left, with everything after
// them, for the next frame, which keeps their order. Moves of a finger that is
// already down merge, and a move followed by a lift in one frame reports Ended
// at the final position.
//
// Mouse as touch: while no real finger is down, holding the left button is a
// touch (finger 0 when the screen is otherwise empty). Mouse events that the
// system made from a touch (as SDL does on phones) move the mouse and its buttons
// only, so a finger is never counted twice.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/RawInputEvent.h"
#include "platform/input/Touch.h"

namespace engine {

class InputSnapshot {
  public:
    static constexpr int kMouseButtons = 5;

    InputSnapshot();

    // Starts a frame: touches that ended last frame leave, the others become
    // Stationary, and this frame's downs, ups and text are cleared.
    void BeginFrame();
    // Applies events in order; returns how many were used (the rest wait for the
    // next frame, see above).
    size_t Apply(std::span<const RawInputEvent> events);

    int TouchCount() const { return static_cast<int>(fingers_.size()); }
    // The touch at `index` (in the order the fingers went down); an empty touch
    // with finger id -1 when out of range.
    const Touch& GetTouch(int index) const;

    bool KeyDown(KeyCode key) const { return Has(key, kDown); }
    bool KeyUp(KeyCode key) const { return Has(key, kUp); }
    bool KeyHeld(KeyCode key) const { return Has(key, kHeld); }
    // A key or mouse button went down this frame.
    bool AnyKeyDown() const { return anyDown_; }

    bool MouseButtonDown(int button) const { return MouseHas(button, kDown); }
    bool MouseButtonUp(int button) const { return MouseHas(button, kUp); }
    bool MouseButtonHeld(int button) const { return MouseHas(button, kHeld); }
    glm::vec2 MousePosition() const { return mousePosition_; }
    // The mouse wheel's notches this frame (> 0 turned away from the user).
    float MouseWheel() const { return wheel_; }

    // UTF-8 text typed this frame.
    const std::string& Text() const { return text_; }

  private:
    static constexpr uint8_t kHeld = 1, kDown = 2, kUp = 4;

    struct Finger {
        int64_t device = 0;
        int64_t finger = 0;
        bool mouse = false;  // the mouse standing in for a finger
        glm::vec2 frameStart{0.0f};
        Touch touch;
    };

    bool Has(KeyCode key, uint8_t bit) const {
        const auto i = static_cast<size_t>(key);
        return i < keys_.size() && (keys_[i] & bit) != 0;
    }
    bool MouseHas(int button, uint8_t bit) const {
        return button >= 0 && button < kMouseButtons && (mouse_[button] & bit) != 0;
    }
    // Each returns false when the event has to wait for the next frame.
    bool ApplyFinger(const RawInputEvent& e);
    bool ApplyMouse(const RawInputEvent& e);
    bool ApplyKey(const RawInputEvent& e);
    Finger* FindDown(int64_t device, int64_t finger, bool mouse);
    void AddFinger(int64_t device, int64_t finger, bool mouse, glm::vec2 position);
    bool RealFingerDown() const;
    static bool Down(const Finger& f) {
        return f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled;
    }
    static void MoveTo(Finger& f, glm::vec2 position);

    std::vector<Finger> fingers_;
    std::vector<uint8_t> keys_;
    uint8_t mouse_[kMouseButtons] = {};
    glm::vec2 mousePosition_{0.0f};
    float wheel_ = 0.0f;
    bool anyDown_ = false;
    std::string text_;
};

}  // namespace engine
