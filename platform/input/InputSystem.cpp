/*
 * Collects device events from SDL and from scripted calls and turns them into one snapshot per
 * engine frame. SDL events are converted on arrival and appended to pending_, while scripted ones
 * wait in scheduled_, sorted by frame. Commit moves the due ones behind what is pending, rebuilds
 * the snapshot, keeps whatever the snapshot refused for the next frame, and then lets the gesture
 * recognizer read the result. Registration through Instance() has to come first, since Commit
 * takes its frame number from the engine and does nothing without one.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/input/GestureRecognizer.h"

namespace engine {

namespace {

// Injected fingers live on a touch device of their own, apart from SDL's.
constexpr int64_t kInjectedDevice = INT64_MIN;

RawInputEvent RawEvent(RawInputKind kind, glm::vec2 position = glm::vec2(0.0f)) {
    RawInputEvent e;
    e.kind = kind;
    e.position = position;
    return e;
}

RawInputEvent FingerEvent(RawInputKind kind, int finger, glm::vec2 position) {
    RawInputEvent e = RawEvent(kind, position);
    e.device = kInjectedDevice;
    e.finger = finger;
    return e;
}

RawInputEvent MouseButtonEvent(bool down, int button, glm::vec2 position) {
    RawInputEvent e = RawEvent(down ? RawInputKind::MouseDown : RawInputKind::MouseUp, position);
    e.button = button;
    return e;
}

// Maps SDL's buttons to the snapshot's indices 0 to 4; -1 tells the caller to drop the event.
int ButtonFromSdl(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// The length of the longest prefix of `s` that ends on a character boundary and
// fits in `limit` bytes.
size_t WholeCharacters(std::string_view s, size_t limit) {
    // Beyond this test s is longer than limit, so reading s[limit] below is in range. With limit 4
    // and three ASCII letters followed by a two-byte character, s[4] is a continuation byte, n
    // steps back to 3, and the character goes whole into the next piece.
    if (s.size() <= limit) return s.size();
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;  // s[n] continues a character
    // Malformed text made of continuation bytes would walk back to 0; cutting at limit instead
    // keeps QueueText's loop advancing.
    return n > 0 ? n : limit;
}

}  // namespace

InputSystem::InputSystem() {
    pending_.reserve(256);
    scheduled_.reserve(256);
}

InputSystem::~InputSystem() {
    // Unregisters from the engine so that it does not keep a pointer to a destroyed system;
    // engine_ is null if Instance() never registered this object.
    if (engine_) engine_->RemoveSystem(this);
}

InputSystem& InputSystem::Instance() {
    Engine& engine = Engine::Current();
    InputSystem& s = engine.Singleton<InputSystem>();
    // engine_ doubles as the registered flag, so AddSystem runs once per system.
    if (!s.engine_) {
        s.engine_ = &engine;
        engine.AddSystem(&s);
    }
    return s;
}

void InputSystem::SetScreenSize(int width, int height) {
    // Negative sizes are clamped to 0.
    screen_ = {std::max(0, width), std::max(0, height)};
}

glm::vec2 InputSystem::FromWindow(float x, float y) const {
    // Flips y: in a window 600 high, 100 from the top becomes 500 from the bottom. The height is
    // the one known when the event arrives, so a later resize does not change events already
    // pending.
    return {x, static_cast<float>(screen_.y) - y};
}

void InputSystem::HandleSdlEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL can also report the mouse as a touch device; the mouse already is
            // the stand-in touch here, so those would count it twice.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // Normalized coordinates are scaled before the flip: (0.5, 0.25) on an 800 by 600
            // screen is (400, 150) from the top, stored as (400, 450).
            RawInputEvent e = RawEvent(ev.type == SDL_FINGERDOWN ? RawInputKind::FingerDown
                                       : ev.type == SDL_FINGERUP ? RawInputKind::FingerUp
                                                                 : RawInputKind::FingerMove,
                                       FromWindow(ev.tfinger.x * static_cast<float>(screen_.x),
                                                  ev.tfinger.y * static_cast<float>(screen_.y)));
            e.device = ev.tfinger.touchId;
            e.finger = ev.tfinger.fingerId;
            Push(e);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ButtonFromSdl(ev.button.button);
            if (button < 0) return;
            RawInputEvent e = MouseButtonEvent(
                ev.type == SDL_MOUSEBUTTONDOWN, button,
                FromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
            e.touchCopy = ev.button.which == SDL_TOUCH_MOUSEID;
            Push(e);
            return;
        }
        case SDL_MOUSEMOTION: {
            RawInputEvent e = RawEvent(RawInputKind::MouseMove, FromWindow(static_cast<float>(ev.motion.x),
                                                                           static_cast<float>(ev.motion.y)));
            e.touchCopy = ev.motion.which == SDL_TOUCH_MOUSEID;
            Push(e);
            return;
        }
        case SDL_MOUSEWHEEL: {
            RawInputEvent e = RawEvent(RawInputKind::MouseWheel, glm::vec2(0.0f, static_cast<float>(ev.wheel.y)));
            Push(e);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats are dropped here, so a held key adds nothing to pending_.
            if (ev.key.repeat) return;
            RawInputEvent e = RawEvent(ev.type == SDL_KEYDOWN ? RawInputKind::KeyDown : RawInputKind::KeyUp);
            e.key = KeyCodeFromSdl(ev.key.keysym.sym);
            if (e.key != KeyCode::None) Push(e);
            return;
        }
        case SDL_TEXTINPUT: {
            RawInputEvent e = RawEvent(RawInputKind::Text);
            // One byte is left for the terminator written after the copy.
            const size_t n =
                std::min(strnlen(ev.text.text, sizeof(ev.text.text)), RawInputEvent::kTextCapacity - 1);
            std::memcpy(e.text, ev.text.text, n);
            e.text[n] = '\0';
            Push(e);
            return;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetScreenSize(ev.window.data1, ev.window.data2);
            return;
        default:
            return;
    }
}

void InputSystem::PollInput() {
    // When the window commits, this poll must stay idle: committing here first would use up the
    // frame, and the window's later Commit would return early without its events.
    if (!commitFromWindow_) Commit();
}

void InputSystem::Commit() {
    if (!engine_) return;
    const int64_t frame = engine_->GetTime().frameCount;
    // The initial -1 lets frame 0 commit.
    if (frame == committedFrame_) return;
    committedFrame_ = frame;

    // Due injected input joins what arrived from the window, in queue order.
    // Consumed entries are skipped by a read position and dropped in bulk, so a
    // long script queued ahead costs nothing per frame for what is still waiting.
    size_t due = scheduledHead_;
    // Uses <= so that input queued for a frame already past is still delivered. Events held back
    // from the last frame are at the front of pending_ and stay ahead of these.
    while (due < scheduled_.size() && scheduled_[due].frame <= frame)
        pending_.push_back(scheduled_[due++].event);
    scheduledHead_ = due;
    if (scheduledHead_ == scheduled_.size()) {
        scheduled_.clear();
        scheduledHead_ = 0;
    } else if (scheduledHead_ >= 1024 && scheduledHead_ * 2 >= scheduled_.size()) {
        scheduled_.erase(scheduled_.begin(),
                         scheduled_.begin() + static_cast<std::ptrdiff_t>(scheduledHead_));
        scheduledHead_ = 0;
    }

    snapshot_.BeginFrame();
    const size_t used = snapshot_.Apply(pending_);
    // Refused events stay at the front, ahead of whatever arrives before the next commit.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));

    // Runs last, with the snapshot complete and both queues settled, so a gesture handler may
    // queue more input; anything it queues for this frame arrives with the next commit.
    if (auto* gestures = engine_->FindSingleton<GestureRecognizer>()) gestures->Process(snapshot_);
}

// Keeps the waiting part sorted by frame and stable: with 5, 5, 8 waiting, another 5 goes in
// before the 8. The search starts at scheduledHead_, so an event for a past frame lands among the
// waiting entries and not among those already delivered, where it would be lost.
void InputSystem::Schedule(int64_t frame, const RawInputEvent& event) {
    // After everything queued for the same frame or earlier.
    auto at =
        std::upper_bound(scheduled_.begin() + static_cast<std::ptrdiff_t>(scheduledHead_), scheduled_.end(),
                         frame, [](int64_t f, const Scheduled& s) { return f < s.frame; });
    scheduled_.insert(at, Scheduled{frame, event});
}

void InputSystem::QueueTouch(int64_t frame, int finger, TouchPhase phase, glm::vec2 position) {
    switch (phase) {
        case TouchPhase::Began:
            Schedule(frame, FingerEvent(RawInputKind::FingerDown, finger, position));
            break;
        case TouchPhase::Moved:
            Schedule(frame, FingerEvent(RawInputKind::FingerMove, finger, position));
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            Schedule(frame, FingerEvent(RawInputKind::FingerUp, finger, position));
            break;
        case TouchPhase::Canceled:
            Schedule(frame, FingerEvent(RawInputKind::FingerCancel, finger, position));
            break;
    }
}

void InputSystem::QueueTap(int64_t frame, glm::vec2 position, Pointer pointer) {
    // With one frame and equal ends the swipe has no intermediate steps: down at `frame`, then a
    // move to the same place and the lift one frame later, which reports Ended with no movement.
    QueueSwipe(frame, position, position, 1, pointer);
}

void InputSystem::QueueSwipe(int64_t startFrame, glm::vec2 from, glm::vec2 to, int frames, Pointer pointer,
                             int finger) {
    // Keeps the division below valid and puts the lift at least one frame after the press.
    frames = std::max(1, frames);
    auto move = [&](int64_t frame, glm::vec2 p) {
        if (pointer == Pointer::Mouse)
            Schedule(frame, RawEvent(RawInputKind::MouseMove, p));
        else
            QueueTouch(frame, finger, TouchPhase::Moved, p);
    };
    if (pointer == Pointer::Mouse) {
        Schedule(startFrame, RawEvent(RawInputKind::MouseMove, from));
        Schedule(startFrame, MouseButtonEvent(true, 0, from));
    } else {
        QueueTouch(startFrame, finger, TouchPhase::Began, from);
    }
    // From x = 0 to 90 over 3 frames this queues 30 and 60; the last step below uses `to` itself,
    // so rounding cannot shift the end point.
    for (int k = 1; k < frames; ++k)
        move(startFrame + k, from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames)));
    const int64_t end = startFrame + frames;
    // Queued before the lift of the same frame, as the snapshot ignores moves of a finger that is
    // already up.
    move(end, to);
    if (pointer == Pointer::Mouse)
        Schedule(end, MouseButtonEvent(false, 0, to));
    else
        QueueTouch(end, finger, TouchPhase::Ended, to);
}

void InputSystem::QueueKeyPress(int64_t frame, KeyCode key, int holdFrames) {
    QueueKey(frame, key, true);
    // A release in the press's own frame would be refused by the snapshot and hold back every
    // event behind it, hence at least one frame.
    QueueKey(frame + std::max(1, holdFrames), key, false);
}

void InputSystem::QueueKey(int64_t frame, KeyCode key, bool down) {
    RawInputEvent e = RawEvent(down ? RawInputKind::KeyDown : RawInputKind::KeyUp);
    e.key = key;
    Schedule(frame, e);
}

void InputSystem::QueueMouseButton(int64_t frame, int button, bool down, glm::vec2 position) {
    Schedule(frame, MouseButtonEvent(down, button, position));
}

void InputSystem::QueueMouseMove(int64_t frame, glm::vec2 position) {
    Schedule(frame, RawEvent(RawInputKind::MouseMove, position));
}

void InputSystem::QueueMouseWheel(int64_t frame, float notches) {
    // Notches travel in position.y, which the snapshot adds up, so several wheel events in one
    // frame are summed.
    Schedule(frame, RawEvent(RawInputKind::MouseWheel, glm::vec2(0.0f, notches)));
}

void InputSystem::QueueText(int64_t frame, std::string_view utf8) {
    while (!utf8.empty()) {
        RawInputEvent e = RawEvent(RawInputKind::Text);
        // The pieces share one frame and Schedule keeps their order, so the snapshot joins them
        // back into the full text; empty input queues nothing.
        const size_t n = WholeCharacters(utf8, RawInputEvent::kTextCapacity - 1);
        std::memcpy(e.text, utf8.data(), n);
        Schedule(frame, e);
        utf8.remove_prefix(n);
    }
}

}  // namespace engine
