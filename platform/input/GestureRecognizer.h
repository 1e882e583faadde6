#pragma once
// GestureRecognizer: turns each frame's touches into gesture events. One per
// engine (its singleton); the input system runs it right after building the
// frame's snapshot, so handlers run in the input step of the frame, before any
// Update.
//
// One finger on an empty screen gives TouchStart; once it has moved
// `moveThreshold` pixels from where it went down it is a swipe (SwipeStart,
// SwipeUpdate while it moves, SwipeEnd when lifted), and also a drag when the
// game's picker finds a node under the point where it went down (DragStart,
// DragUpdate, DragEnd with that node as the target). Lifting it gives TouchUp.
// A second finger turns the gesture into a two-finger one: a running swipe or
// drag ends as cancelled, TouchStart2Fingers reports the midpoint, PinchUpdate
// reports every change of the fingers' distance, and TouchUp2Fingers comes when
// either of the two is lifted. Fingers left on the screen after that start no
// one-finger gesture until the screen has been cleared.
//
// Handlers belong to an owner component and are dropped once it is destroyed.
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/input/Gesture.h"

namespace engine {

class InputSnapshot;
struct Touch;

class GestureRecognizer {
  public:
    using Handler = std::function<void(const Gesture&)>;
    // The node under a screen position (pixels, y up), or null.
    using Picker = std::function<Node*(glm::vec2 screen)>;

    GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // The current engine's recognizer; asking for it also starts the input system.
    static GestureRecognizer& Instance();

    // Calls `handler` for every `event` while `owner` lives (a null owner: until
    // unsubscribed). Handlers added during a raise are called from the next one.
    EventToken Subscribe(GestureEvent event, Component* owner, Handler handler);
    bool Unsubscribe(EventToken token);
    void UnsubscribeAll(const Component* owner);
    // Handlers of `event` whose owner still lives.
    size_t HandlerCount(GestureEvent event) const;

    void SetPicker(Picker picker) { picker_ = std::move(picker); }
    void SetMoveThreshold(float pixels) { moveThreshold_ = pixels; }
    float MoveThreshold() const { return moveThreshold_; }

    // Reads one frame's touches and raises the gesture events.
    void Process(const InputSnapshot& input);

  private:
    struct Entry {
        EventToken token = 0;
        GestureEvent event = GestureEvent::TouchStart;
        bool owned = false;
        Ref<Component> owner;
        Handler fn;
    };
    // The finger that began on an empty screen.
    struct OneFinger {
        int finger = -1;
        bool tracking = false;  // may still become (or is) a swipe or drag
        bool moving = false;    // past the threshold: a swipe is running
        bool dragging = false;  // and a drag
        glm::vec2 start{0.0f};
        glm::vec2 lastMove{0.0f};
        int64_t lastMoveFrame = 0;
        Ref<Node> target;
    };
    struct TwoFingers {
        bool active = false;
        int a = -1, b = -1;
        glm::vec2 start{0.0f};
        float distance = 0.0f;
    };

    void Began(const InputSnapshot& input, const Touch& t);
    void Moved(const Touch& t);
    void Lifted(const InputSnapshot& input, const Touch& t);
    void EndMotion(bool canceled, glm::vec2 position, glm::vec2 delta);
    void Pinch(const InputSnapshot& input);
    Gesture Make(GestureEvent event, glm::vec2 position) const;
    // The desktop's mouse wheel, with no finger down, is a short pinch at the
    // pointer: two fingers down there, kWheelPinch pixels apart or together per
    // notch, and up again, in one frame.
    void Wheel(const InputSnapshot& input);
    void Raise(const Gesture& g);
    void Prune();

    std::vector<Entry> handlers_;
    std::vector<Entry> added_;  // subscribed during a raise
    EventToken lastToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;

    Picker picker_;
    float moveThreshold_ = 10.0f;
    std::vector<int> down_;  // fingers on the screen, in the order they went down
    OneFinger one_;
    TwoFingers two_;
    int touchCount_ = 0;
    int64_t frame_ = 0;
};

}  // namespace engine
