#pragma once
// InputSystem: builds each frame's input snapshot. One per engine (its
// singleton), registered as an engine system the first time it is asked for.
//
// Two sources feed it the same device events. The window code hands over its SDL
// events (HandleSdlEvent; quit and focus stay with the window): SDL finger events
// give real multi-touch, their normalized positions scaled by the screen size;
// the mouse and keyboard give the rest (SDL's copies of touches as mouse events
// press the mouse buttons but make no second touch). Tests, bots and scenario scripts queue
// input for given frame numbers instead: touches, whole swipes, taps, key
// presses, text. At the start of every frame (the systems' input poll, step 1)
// the events that have arrived, and the queued ones that are due, become the
// frame's snapshot, then the gesture recognizer reads it.
//
// Frame numbers are those of Time::FrameCount(): input queued for frame N is in
// the snapshot that frame N's Update reads. Input queued for a frame already
// past arrives with the next frame.
//
// The commit normally happens in this system's own PollInput. When the window
// hands over events in its own PollInput, which may run after this one, it asks
// for SetCommitFromWindow(true) and calls Commit() once its events are in.
// The window asks for Instance() while it is set up, before the first frame, so
// that the system is not registered from inside another system's pass.
#include <SDL_events.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputSnapshot.h"
#include "platform/input/KeyCode.h"
#include "platform/input/RawInputEvent.h"
#include "platform/input/Touch.h"

namespace engine {

class Engine;

class InputSystem : public EngineSystem {
  public:
    // What injected pointer input stands for.
    enum class Pointer : uint8_t { Finger, Mouse };

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current engine's input system, made and registered on first use.
    static InputSystem& Instance();

    const InputSnapshot& Snapshot() const { return snapshot_; }

    // --- window ---
    // The window's size in pixels: SDL positions are converted with it (y is
    // flipped, fingers are scaled). Size-change events update it too.
    void SetScreenSize(int width, int height);
    glm::ivec2 ScreenSize() const { return screen_; }
    void HandleSdlEvent(const SDL_Event& event);
    void SetCommitFromWindow(bool fromWindow) { commitFromWindow_ = fromWindow; }
    // Builds this frame's snapshot; a second call in the same frame does nothing.
    void Commit();

    void PollInput() override;

    // --- injected input (positions in pixels, y up) ---
    // One phase of an injected finger (`finger` tells injected fingers apart):
    // Began puts it down, Moved moves it, Ended lifts it, Canceled takes it away;
    // Stationary needs no event.
    void QueueTouch(int64_t frame, int finger, TouchPhase phase, glm::vec2 position);
    // Down at `frame`, up at the same place one frame later.
    void QueueTap(int64_t frame, glm::vec2 position, Pointer pointer = Pointer::Finger);
    // Down at `from` on `startFrame`, moving in equal steps over `frames` frames
    // (at least 1), lifted at `to` on frame startFrame + frames: Began, Moved...,
    // Ended with the last step as its movement.
    void QueueSwipe(int64_t startFrame, glm::vec2 from, glm::vec2 to, int frames,
                    Pointer pointer = Pointer::Finger, int finger = 0);
    // Down at `frame`, up `holdFrames` (at least 1) frames later.
    void QueueKeyPress(int64_t frame, KeyCode key, int holdFrames = 1);
    void QueueKey(int64_t frame, KeyCode key, bool down);
    void QueueMouseButton(int64_t frame, int button, bool down, glm::vec2 position);
    void QueueMouseMove(int64_t frame, glm::vec2 position);
    // The mouse wheel turned by `notches` (> 0 away from the user).
    void QueueMouseWheel(int64_t frame, float notches);
    // Typed text, in pieces of whole characters.
    void QueueText(int64_t frame, std::string_view utf8);
    // Injected events not yet due.
    size_t QueuedCount() const { return scheduled_.size() - scheduledHead_; }

  private:
    struct Scheduled {
        int64_t frame;
        RawInputEvent event;
    };
    void Schedule(int64_t frame, const RawInputEvent& event);
    void Push(const RawInputEvent& event) { pending_.push_back(event); }
    glm::vec2 FromWindow(float x, float y) const;

    Engine* engine_ = nullptr;
    InputSnapshot snapshot_;
    std::vector<RawInputEvent> pending_;  // arrived, not yet in a snapshot, in order
    std::vector<Scheduled> scheduled_;    // injected, by frame, then in the order queued
    size_t scheduledHead_ = 0;            // entries before it are delivered
    glm::ivec2 screen_{0, 0};
    int64_t committedFrame_ = -1;
    bool commitFromWindow_ = false;
};

}  // namespace engine
