/*
 * Folds an ordered run of raw device events into one frame's input state and stops at the first
 * event that must wait. Apply hands each event to the finger, mouse or key routine; a false from
 * any of them ends the batch, and the count returned lets the caller keep the rest. BeginFrame has
 * to run before Apply in each frame, because the phases and down/up bits it clears are what make
 * those routines refuse a second change.
 */
#include "platform/input/InputSnapshot.h"

#include <algorithm>
#include <cstring>

namespace engine {

InputSnapshot::InputSnapshot() : keys_(static_cast<size_t>(KeyCode::Count), 0) {
    fingers_.reserve(16);
    text_.reserve(64);
}

void InputSnapshot::BeginFrame() {
    // Erasing lifted fingers keeps the others in order, frees their ids, and lets the same device
    // finger go down again in this frame.
    std::erase_if(fingers_, [](const Finger& f) { return !Down(f); });
    for (Finger& f : fingers_) {
        // Deltas are measured from here, so moves 10 to 14 to 19 within one frame report 9, not 5.
        f.frameStart = f.touch.position;
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = glm::vec2(0.0f);
    }
    // Keeps only the held bit: 3 (held and down) becomes 1, and 4 (up) becomes 0.
    for (uint8_t& k : keys_)
        k &= kHeld;
    for (uint8_t& b : mouse_)
        b &= kHeld;
    wheel_ = 0.0f;
    anyDown_ = false;
    text_.clear();
}

size_t InputSnapshot::Apply(std::span<const RawInputEvent> events) {
    size_t used = 0;
    for (const RawInputEvent& e : events) {
        bool applied = true;
        switch (e.kind) {
            case RawInputKind::FingerDown:
            case RawInputKind::FingerMove:
            case RawInputKind::FingerUp:
            case RawInputKind::FingerCancel:
                applied = ApplyFinger(e);
                break;
            case RawInputKind::MouseDown:
            case RawInputKind::MouseUp:
            case RawInputKind::MouseMove:
                applied = ApplyMouse(e);
                break;
            case RawInputKind::MouseWheel:
                wheel_ += e.position.y;
                applied = true;
                break;
            case RawInputKind::KeyDown:
            case RawInputKind::KeyUp:
                applied = ApplyKey(e);
                break;
            case RawInputKind::Text:
                // The bounded length stops at the array's end when the text fills it without a
                // terminator.
                text_.append(e.text, strnlen(e.text, RawInputEvent::kTextCapacity));
                break;
        }
        if (!applied) break;
        ++used;
    }
    return used;
}

const Touch& InputSnapshot::GetTouch(int index) const {
    // A static object, so the returned reference stays valid after the call.
    static const Touch none;
    return index >= 0 && index < TouchCount() ? fingers_[static_cast<size_t>(index)].touch : none;
}

InputSnapshot::Finger* InputSnapshot::FindDown(int64_t device, int64_t finger, bool mouse) {
    for (Finger& f : fingers_)
        if (Down(f) && f.mouse == mouse && (mouse || (f.device == device && f.finger == finger))) return &f;
    return nullptr;
}

bool InputSnapshot::RealFingerDown() const {
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.mouse && Down(f); });
}

void InputSnapshot::AddFinger(int64_t device, int64_t finger, bool mouse, glm::vec2 position) {
    // The lowest id not taken by a finger in this frame's list, lifted ones included.
    int id = 0;
    // With ids 0 and 2 in the list the new finger gets 1.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& f) { return f.touch.fingerId == id; }))
        ++id;
    Finger f;
    f.device = device;
    f.finger = finger;
    f.mouse = mouse;
    f.frameStart = position;
    f.touch.fingerId = id;
    f.touch.phase = TouchPhase::Began;
    f.touch.position = position;
    fingers_.push_back(f);
}

void InputSnapshot::MoveTo(Finger& f, glm::vec2 position) {
    f.touch.position = position;
    f.touch.deltaPosition = position - f.frameStart;
    // A report of the same place (or a move there and back) is no movement.
    if (f.touch.phase == TouchPhase::Stationary || f.touch.phase == TouchPhase::Moved)
        f.touch.phase = position != f.frameStart ? TouchPhase::Moved : TouchPhase::Stationary;
}

bool InputSnapshot::ApplyFinger(const RawInputEvent& e) {
    Finger* f = FindDown(e.device, e.finger, false);
    if (e.kind == RawInputKind::FingerDown) {
        if (f) return true;  // already down: a repeated report
        // The same finger lifted earlier in this frame: its new touch starts next frame.
        for (const Finger& g : fingers_)
            if (!g.mouse && g.device == e.device && g.finger == e.finger) return false;
        AddFinger(e.device, e.finger, false, e.position);
        return true;
    }
    if (!f) return true;                                    // not down: nothing to move or lift
    // For a queued down, move and up, the move is refused here and the up waits behind it; the
    // next BeginFrame makes the finger Stationary and both then apply.
    if (f->touch.phase == TouchPhase::Began) return false;  // Began stands alone in its frame
    if (e.kind == RawInputKind::FingerMove) {
        MoveTo(*f, e.position);
    } else if (e.kind == RawInputKind::FingerUp) {
        MoveTo(*f, e.position);
        f->touch.phase = TouchPhase::Ended;
    } else {
        f->touch.phase = TouchPhase::Canceled;
    }
    return true;
}

bool InputSnapshot::ApplyMouse(const RawInputEvent& e) {
    Finger* touch = e.touchCopy ? nullptr : FindDown(0, 0, true);
    if (e.kind == RawInputKind::MouseMove) {
        if (touch && touch->touch.phase == TouchPhase::Began) return false;
        mousePosition_ = e.position;
        if (touch) MoveTo(*touch, e.position);
        return true;
    }
    // Unusable events count as used: a refusal would be retried every frame and block everything
    // behind it.
    if (e.button < 0 || e.button >= kMouseButtons) return true;
    uint8_t& b = mouse_[e.button];
    if (e.kind == RawInputKind::MouseDown) {
        if (b & kHeld) return true;
        if (b & kUp) return false;  // up and down again in one frame: the new press is next frame's
        b |= kHeld | kDown;
        anyDown_ = true;
        mousePosition_ = e.position;
        if (e.button == 0 && !e.touchCopy && !touch && !RealFingerDown()) AddFinger(0, 0, true, e.position);
        return true;
    }
    if (!(b & kHeld)) return true;
    if (b & kDown) return false;  // pressed this frame: released in the next
    b = static_cast<uint8_t>((b & ~kHeld) | kUp);
    mousePosition_ = e.position;
    if (e.button == 0 && touch) {
        MoveTo(*touch, e.position);
        touch->touch.phase = TouchPhase::Ended;
    }
    return true;
}

bool InputSnapshot::ApplyKey(const RawInputEvent& e) {
    const auto i = static_cast<size_t>(e.key);
    // Keys without a slot are used up, so they cannot stall the queue.
    if (e.key == KeyCode::None || i >= keys_.size()) return true;
    uint8_t& k = keys_[i];
    if (e.kind == RawInputKind::KeyDown) {
        if (k & kHeld) return true;  // auto-repeat
        if (k & kUp) return false;
        k |= kHeld | kDown;
        anyDown_ = true;
        return true;
    }
    if (!(k & kHeld)) return true;
    if (k & kDown) return false;
    k = static_cast<uint8_t>((k & ~kHeld) | kUp);
    return true;
}

}  // namespace engine
