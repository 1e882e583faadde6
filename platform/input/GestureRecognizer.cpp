/*
 * Turns the touches of each input snapshot into gesture events and calls the handlers subscribed
 * to them. Process drives one frame through Began, Pinch, Wheel, Moved and Lifted, which keep
 * their state in one_ (the first finger), two_ (the pair) and down_ (the fingers on the screen, in
 * order of arrival). They build events with Make, which reads that state, so it must be set before
 * an event is raised and cleared after. Raise lets handlers subscribe and unsubscribe while it
 * runs, by putting off changes to the list until the outermost raise ends.
 */
#include "platform/input/GestureRecognizer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/InputSnapshot.h"
#include "platform/input/InputSystem.h"

namespace engine {

namespace {

// Null when the finger is not in this snapshot. The pointer leads into the snapshot, so it must
// not be kept beyond the frame.
const Touch* Find(const InputSnapshot& input, int finger) {
    for (int i = 0; i < input.TouchCount(); ++i)
        if (input.GetTouch(i).fingerId == finger) return &input.GetTouch(i);
    return nullptr;
}

// The method of the same name hides this function inside the class, so Process has to call it as
// engine::Lifted.
bool Lifted(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

}  // namespace

GestureRecognizer::GestureRecognizer() {
    handlers_.reserve(32);
    added_.reserve(8);
    down_.reserve(16);
}

GestureRecognizer& GestureRecognizer::Instance() {
    InputSystem::Instance();  // the recognizer runs in the input system's commit
    return Engine::Current().Singleton<GestureRecognizer>();
}

EventToken GestureRecognizer::Subscribe(GestureEvent event, Component* owner, Handler handler) {
    Entry e;
    // Tokens start above 0 because 0 marks an entry as blanked.
    e.token = ++lastToken_;
    e.event = event;
    // Remembers that there was an owner. Once the owner is gone e.owner reads as null, and only
    // this flag tells such an entry from a handler that never had one.
    e.owned = owner != nullptr;
    e.owner = owner;
    e.fn = std::move(handler);
    // During a raise the list must not grow: the running handler lives in it.
    (raising_ > 0 ? added_ : handlers_).push_back(std::move(e));
    return lastToken_;
}

bool GestureRecognizer::Unsubscribe(EventToken token) {
    if (token == 0) return false;
    // Entries still waiting in added_ can be erased at once, even during a raise, as Raise runs
    // handlers from handlers_ only.
    if (auto it =
            std::find_if(added_.begin(), added_.end(), [token](const Entry& e) { return e.token == token; });
        it != added_.end()) {
        added_.erase(it);
        return true;
    }
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].token != token) continue;
        if (raising_ > 0) {  // the handler may be the one running: blank it, drop it after the raise
            handlers_[i].token = 0;
            dirty_ = true;
        } else {
            handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return true;
    }
    return false;
}

// Blanks the entries first and erases them only when no raise is running. Handlers subscribed
// without an owner are not touched.
void GestureRecognizer::UnsubscribeAll(const Component* owner) {
    if (!owner) return;
    std::erase_if(added_, [owner](const Entry& e) { return e.owned && e.owner == owner; });
    for (Entry& e : handlers_)
        if (e.token != 0 && e.owned && e.owner == owner) {
            e.token = 0;
            dirty_ = true;
        }
    if (raising_ == 0) Prune();
}

// Counts handlers waiting in added_ too, and leaves out blanked ones and those whose owner is gone
// but which are not pruned yet.
size_t GestureRecognizer::HandlerCount(GestureEvent event) const {
    auto live = [event](const Entry& e) { return e.token != 0 && e.event == event && (!e.owned || e.owner); };
    return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(), live) +
                               std::count_if(added_.begin(), added_.end(), live));
}

// Call only while raising_ is 0: erasing shifts the entries, and with them a handler that is
// running.
void GestureRecognizer::Prune() {
    std::erase_if(handlers_, [](const Entry& e) { return e.token == 0 || (e.owned && !e.owner); });
    dirty_ = false;
}

// Handlers may raise again, so raising_ counts the depth, and only the outermost call merges
// added_ and prunes. With three handlers of which one subscribes a fourth, the fourth is first
// called by a raise that starts after the merge.
void GestureRecognizer::Raise(const Gesture& g) {
    ++raising_;
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = handlers_[i];
        if (e.token == 0 || e.event != g.event) continue;
        if (e.owned && !e.owner) {  // its owner is gone
            e.token = 0;
            dirty_ = true;
            continue;
        }
        e.fn(g);
    }
    if (--raising_ == 0) {
        for (Entry& e : added_)
            handlers_.push_back(std::move(e));
        added_.clear();
        if (dirty_) Prune();
    }
}

// While two_ is active the event describes the pair, otherwise the one finger. The callers
// therefore have to order their state changes around it.
Gesture GestureRecognizer::Make(GestureEvent event, glm::vec2 position) const {
    Gesture g;
    g.event = event;
    g.touchCount = touchCount_;
    g.position = position;
    if (two_.active) {
        g.fingerId = two_.a;
        g.startPosition = two_.start;
        g.fingerDistance = two_.distance;
    } else {
        g.fingerId = one_.finger;
        g.startPosition = one_.start;
    }
    return g;
}

void GestureRecognizer::Process(const InputSnapshot& input) {
    ++frame_;
    // Also drops handlers whose owners went away since the last frame. It is skipped when a
    // handler's raise is still running.
    if (raising_ == 0) Prune();
    touchCount_ = input.TouchCount();
    // New fingers first, then movement, then lifts: a lift's last movement counts.
    for (int i = 0; i < input.TouchCount(); ++i)
        if (input.GetTouch(i).phase == TouchPhase::Began) Began(input, input.GetTouch(i));
    // A pair formed just above is compared with the distance it was just given, so it causes no
    // update in its first frame.
    Pinch(input);
    Wheel(input);
    if (one_.tracking)
        if (const Touch* t = Find(input, one_.finger)) Moved(*t);
    for (int i = 0; i < input.TouchCount(); ++i)
        if (engine::Lifted(input.GetTouch(i))) Lifted(input, input.GetTouch(i));
}

// Plays a mouse wheel turn as a whole pinch within one frame: start, update, up. Two notches give
// a pinchDelta of 80, and turning the other way gives -80. Ignored while a finger is down, so it
// cannot mix with a real gesture.
void GestureRecognizer::Wheel(const InputSnapshot& input) {
    static constexpr float kWheelPinch = 40.0f;
    const float notches = input.MouseWheel();
    if (notches == 0.0f || !down_.empty()) return;
    const glm::vec2 at = input.MousePosition();
    Gesture g = Make(GestureEvent::TouchStart2Fingers, at);
    g.touchCount = 2;
    Raise(g);
    g.event = GestureEvent::PinchUpdate;
    g.pinchDelta = notches * kWheelPinch;
    Raise(g);
    g.event = GestureEvent::TouchUp2Fingers;
    g.pinchDelta = 0.0f;
    Raise(g);
}

void GestureRecognizer::Began(const InputSnapshot& input, const Touch& t) {
    down_.push_back(t.fingerId);
    if (down_.size() == 1) {
        one_ = OneFinger{};
        one_.finger = t.fingerId;
        one_.tracking = true;
        one_.start = t.position;
        Raise(Make(GestureEvent::TouchStart, t.position));
        return;
    }
    // A third or later finger is only recorded in down_; it raises nothing.
    if (down_.size() != 2 || two_.active) return;
    const Touch* first = Find(input, down_[0]);
    if (!first) return;
    // The motion must end before two_ becomes active, or Make would describe the pair in SwipeEnd
    // and DragEnd.
    if (one_.moving) EndMotion(true, first->position, glm::vec2(0.0f));
    // Tracking resumes only when a finger goes down on an empty screen, so the finger left over
    // from a pinch does not begin a swipe. one_.finger stays, so that its lift still raises
    // TouchUp.
    one_.tracking = false;
    two_.active = true;
    two_.a = down_[0];
    two_.b = t.fingerId;
    // Fingers at (100, 100) and (300, 100) start at (200, 100) with distance 200.
    two_.start = 0.5f * (first->position + t.position);
    two_.distance = glm::length(t.position - first->position);
    Raise(Make(GestureEvent::TouchStart2Fingers, two_.start));
}

void GestureRecognizer::Pinch(const InputSnapshot& input) {
    if (!two_.active) return;
    const Touch* a = Find(input, two_.a);
    const Touch* b = Find(input, two_.b);
    if (!a || !b) return;
    const float d = glm::length(b->position - a->position);
    // Two fingers moving in step keep their distance and raise nothing, though their midpoint
    // moves. Going from 200 to 260 gives a pinchDelta of 60, and the next change counts from 260.
    if (d == two_.distance) return;
    const float change = d - two_.distance;
    two_.distance = d;
    Gesture g = Make(GestureEvent::PinchUpdate, 0.5f * (a->position + b->position));
    g.pinchDelta = change;
    Raise(g);
}

void GestureRecognizer::Moved(const Touch& t) {
    glm::vec2 delta;
    if (!one_.moving) {
        // With a threshold of 10, a finger going from x 100 to 106 to 112 raises nothing at 106;
        // at 112 it raises SwipeStart and then an update with delta 12. Later updates carry only
        // the frame's movement.
        if (glm::length(t.position - one_.start) < moveThreshold_) return;
        one_.moving = true;
        // Picks under the starting point, not where the finger is by now. Without a picker, or
        // with nothing there, the motion is a swipe without a drag.
        Node* picked = picker_ ? picker_(one_.start) : nullptr;
        one_.target = picked;
        one_.dragging = picked != nullptr;
        Raise(Make(GestureEvent::SwipeStart, t.position));
        if (one_.dragging) {
            Gesture g = Make(GestureEvent::DragStart, t.position);
            // Asked of one_.target again rather than taken from picked, since SwipeStart handlers
            // have run in between.
            g.target = one_.target.Get();
            Raise(g);
        }
        delta = t.position - one_.start;  // the first update catches up with the finger
    } else {
        if (t.deltaPosition == glm::vec2(0.0f)) return;
        delta = t.deltaPosition;
    }
    one_.lastMove = delta;
    one_.lastMoveFrame = frame_;
    Gesture g = Make(GestureEvent::SwipeUpdate, t.position);
    g.delta = delta;
    Raise(g);
    if (one_.dragging) {
        g.event = GestureEvent::DragUpdate;
        g.target = one_.target.Get();
        Raise(g);
    }
}

// Raises SwipeEnd and, for a drag, DragEnd, then clears the motion. The flags and the target are
// cleared last because both events still need them.
void GestureRecognizer::EndMotion(bool canceled, glm::vec2 position, glm::vec2 delta) {
    Gesture g = Make(GestureEvent::SwipeEnd, position);
    g.delta = delta;
    g.canceled = canceled;
    Raise(g);
    if (one_.dragging) {
        g.event = GestureEvent::DragEnd;
        g.target = one_.target.Get();
        Raise(g);
    }
    one_.moving = false;
    one_.dragging = false;
    one_.target.Reset();
}

void GestureRecognizer::Lifted(const InputSnapshot& input, const Touch& t) {
    // The pair ends before the one-finger events below, so that Make describes the single finger
    // in them. The lifted touch is still in the snapshot, so the midpoint can normally be taken
    // from both fingers.
    if (two_.active && (t.fingerId == two_.a || t.fingerId == two_.b)) {
        const Touch* a = Find(input, two_.a);
        const Touch* b = Find(input, two_.b);
        const glm::vec2 mid = a && b ? 0.5f * (a->position + b->position) : t.position;
        Raise(Make(GestureEvent::TouchUp2Fingers, mid));
        two_.active = false;
    }
    if (t.fingerId == one_.finger) {
        if (one_.moving) {
            // A finger held still before it was lifted throws nothing.
            const bool stillMoving = frame_ - one_.lastMoveFrame <= 1;
            EndMotion(t.phase == TouchPhase::Canceled, t.position,
                      stillMoving ? one_.lastMove : glm::vec2(0.0f));
        }
        Raise(Make(GestureEvent::TouchUp, t.position));
        one_ = OneFinger{};
    }
    // Comes last, so the finger counts as down during its own events. Once down_ is empty, the
    // next finger starts afresh and the wheel works again.
    std::erase(down_, t.fingerId);
}

}  // namespace engine
