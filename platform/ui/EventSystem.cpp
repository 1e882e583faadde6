/*
 * Turns touches and mouse motion into calls on handler components found by walking up the node
 * tree from whatever a raycast hits. A pointer runs Press, then any number of Moves, then Release,
 * and its event data carries the pressed, dragged and hovered nodes between those steps. Update
 * drives this once a frame, TapAt runs the same press and release on a pointer of its own, and
 * both share one selection. Handlers run in the middle of these steps and may change that state,
 * so several places read a node again after a call.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderSystem.h"

namespace engine {

namespace {
// Climbs from a until it reaches a node that b lies under. A null on either side gives null, and
// UpdateHover then walks the whole chain up to the root.
Node* CommonAncestor(Node* a, Node* b) {
    if (!a || !b) return nullptr;
    for (Node* n = a; n; n = n->Parent())
        if (b->IsChildOf(n)) return n;
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() {
    UIRenderSystem* system = UIRenderSystem::Find();
    return system ? system->CurrentEventSystem() : nullptr;
}

void EventSystem::Awake() {
    EventSystem* current = Current();
    if (current && current != this) {
        Log::Warning("a second EventSystem ('{}') is disabled: '{}' is the engine's", GetNode()->Name(),
                     current->GetNode()->Name());
        SetEnabled(false);
    }
}

void EventSystem::OnEnable() {
    EventSystem* current = Current();
    if (!current) {
        UIRenderSystem::Instance().SetCurrentEventSystem(this);
    } else if (current != this) {
        Log::Warning("EventSystem '{}' stays idle: '{}' is the engine's", GetNode()->Name(),
                     current->GetNode()->Name());
    }
}

void EventSystem::OnDisable() {
    if (Current() != this) return;
    // Held pointers are let go while this is still the current system, so handlers get their up,
    // end-drag and exit calls before the slot empties.
    ReleaseAll();
    UIRenderSystem::Instance().SetCurrentEventSystem(nullptr);
}

void EventSystem::SetSelected(Node* node) {
    Node* old = selected_.Get();
    if (old == node) return;
    // Stored before the callbacks run, so an OnDeselect that asks for Selected() already sees the
    // new node.
    selected_ = node;
    if (old) ExecuteOn<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may itself select something else; that inner call has then sent its own select,
    // and this one must stay silent.
    if (node && selected_.Get() == node)
        ExecuteOn<ISelectHandler>(node, [](ISelectHandler& h) { h.OnSelect(); });
}

Node* EventSystem::RaycastNode(glm::vec2 screen) {
    Graphic* g = UIRenderSystem::Instance().Raycast(screen);
    return g ? g->GetNode() : nullptr;
}

// Looks for the finger's active slot first, then lends out a free one. The lent slot stays
// inactive until Press, so a move or lift from a finger with no recorded press does nothing.
EventSystem::Pointer* EventSystem::PointerFor(int fingerId) {
    for (Pointer& p : pointers_)
        if (p.active && p.data.pointerId == fingerId) return &p;
    for (Pointer& p : pointers_) {
        if (!p.active) {
            p.data.pointerId = fingerId;
            return &p;
        }
    }
    return nullptr;  // more fingers than pointers: the extra ones are ignored
}

void EventSystem::Update() {
    if (Current() != this) return;
    const int64_t frame = Time::FrameCount();
    const int touches = Input::TouchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch& t = Input::GetTouch(i);
        Pointer* p = PointerFor(t.fingerId);
        if (!p) continue;
        p->seenFrame = frame;
        switch (t.phase) {
            case TouchPhase::Began:
                if (p->active) Release(*p, false);
                p->data.pointerId = t.fingerId;
                Press(*p, t.position);
                break;
            case TouchPhase::Moved:
                if (p->active) Move(*p, t.position);
                break;
            case TouchPhase::Stationary:
                if (p->active) p->data.delta = glm::vec2(0.0f);
                break;
            case TouchPhase::Ended:
                if (p->active) {
                    // The lift may carry a new position; moving there first lets hover and drag
                    // catch up, and Release raycasts from that point.
                    if (t.position != p->data.position) Move(*p, t.position);
                    Release(*p, true);
                }
                break;
            case TouchPhase::Canceled:
                if (p->active) Release(*p, false);
                break;
        }
    }
    // A finger that vanished without being lifted (the input was reset) lets go without a click.
    for (Pointer& p : pointers_)
        if (p.active && p.seenFrame != frame) Release(p, false);

    // The mouse hovers once it has moved, while no button is held.
    const glm::vec2 mouse = Input::MousePosition();
    if (mouse != lastMouse_) mouseMoved_ = true;
    lastMouse_ = mouse;
    // mouseMoved_ stays true once set, so a resting mouse is raycast again each frame and elements
    // that slide under it get enter and exit. While a touch exists the mouse hover is dropped
    // instead.
    if (touches == 0 && mouseMoved_) {
        hover_.data.pointerId = -1;
        hover_.data.delta = mouse - hover_.data.position;
        hover_.data.position = mouse;
        UpdateHover(hover_.data, RaycastNode(mouse));
    } else if (hover_.data.pointerEnter) {
        UpdateHover(hover_.data, nullptr);
    }
}

void EventSystem::Press(Pointer& p, glm::vec2 position) {
    PointerEventData& d = p.data;
    p.active = true;
    d.button = 0;
    d.position = d.pressPosition = position;
    d.delta = glm::vec2(0.0f);
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    Node* hit = RaycastNode(position);
    d.pointerCurrent = hit;
    UpdateHover(d, hit);

    // A hit with no select handler above it gives null here, which clears the selection.
    Node* selectable = HandlerNode<ISelectHandler>(hit);
    if (selectable != selected_.Get()) SetSelected(selectable);

    Node* pressed = HandlerNode<IPointerDownHandler>(hit);
    if (pressed)
        ExecuteOn<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    else
        pressed = HandlerNode<IPointerClickHandler>(hit);
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    d.pointerDrag = HandlerNode<IDragHandler>(hit);
    if (Node* drag = d.pointerDrag.Get())
        ExecuteOn<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p, glm::vec2 position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    Node* hit = RaycastNode(position);
    d.pointerCurrent = hit;
    UpdateHover(d, hit);
    Node* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // Measured from the press point, so slow small steps add up. With a threshold of 10, a
        // press at (100, 100) and a move to (106, 107) is about 9.2 pixels and waits; (106, 108)
        // is exactly 10 and starts the drag.
        const float moved = glm::length(position - d.pressPosition);
        if (d.useDragThreshold && moved < static_cast<float>(pixelDragThreshold_)) return;
        ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // If the same node takes both press and drag, the press stands and lifting over it can
        // still click.
        if (Node* press = d.pointerPress.Get(); press != drag) {
            // Another object took the drag: the press is over, without a click.
            if (press) ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress.Reset();
            d.rawPointerPress.Reset();
        }
    }
    // Read again because OnBeginDrag or OnPointerUp may have changed it. The move that begins a
    // drag also delivers its first OnDrag.
    if (Node* dragNow = d.pointerDrag.Get())
        ExecuteOn<IDragHandler>(dragNow, [&](IDragHandler& h) { h.OnDrag(d); });
}

// The order is up, click, end of drag, exit; the pointer turns inactive after all of them. Returns
// the node that took the click, else null.
Node* EventSystem::Release(Pointer& p, bool allowClick) {
    PointerEventData& d = p.data;
    Node* hit = RaycastNode(d.position);
    d.pointerCurrent = hit;
    Node* clicked = nullptr;
    if (Node* press = d.pointerPress.Get()) {
        ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // Up over the object pressed (its nearest click handler is the pressed one).
        if (allowClick && d.eligibleForClick && d.pointerPress.Get() == press &&
            HandlerNode<IPointerClickHandler>(hit) == press) {
            if (ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); }))
                clicked = press;
        }
    }
    if (d.dragging)
        if (Node* drag = d.pointerDrag.Get())
            ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    UpdateHover(d, nullptr);  // a lifted finger is nowhere
    p.active = false;
    return clicked;
}

// Going from A/B/C to A/B/D, the common ancestor is B: C gets exit, D gets enter, and B and A hear
// nothing. Both walks go from the deepest node upward. Exit handlers still see the old
// pointerEnter, enter handlers the new one.
void EventSystem::UpdateHover(PointerEventData& d, Node* target) {
    Node* old = d.pointerEnter.Get();
    if (old == target) return;
    Node* common = CommonAncestor(old, target);
    for (Node* n = old; n && n != common; n = n->Parent())
        ExecuteOn<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    d.pointerEnter = target;
    for (Node* n = target; n && n != common; n = n->Parent())
        ExecuteOn<IPointerEnterHandler>(n, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::ReleaseAll() {
    for (Pointer& p : pointers_)
        if (p.active) Release(p, false);
    if (tap_.active) Release(tap_, false);
    if (hover_.data.pointerEnter) UpdateHover(hover_.data, nullptr);
}

Node* EventSystem::TapAt(glm::vec2 screen) {
    // Still active when a handler taps from inside another tap; that one is let go before tap_ is
    // reused.
    if (tap_.active) Release(tap_, false);
    tap_.data.pointerId = PointerEventData::kTapPointer;
    Press(tap_, screen);
    return Release(tap_, true);
}

bool EventSystem::ScreenCenterOf(Node* node, glm::vec2& out) {
    RectTransform* rt = RectTransform::Of(node);
    if (!rt) return false;
    UIRenderSystem::Instance().UpdateLayout();  // grids place their children in the layout pass
    out = rt->ScreenCenter();
    return true;
}

Node* EventSystem::TapNode(Node* node) {
    glm::vec2 centre;
    if (!node || !ScreenCenterOf(node, centre)) return nullptr;
    return TapAt(centre);
}

Node* EventSystem::TapByName(std::string_view name) {
    Node* node = UIRenderSystem::Instance().FindElement(name);
    if (!node) {
        Log::Warning("no interface element named '{}' to tap", name);
        return nullptr;
    }
    return TapNode(node);
}

}  // namespace engine
