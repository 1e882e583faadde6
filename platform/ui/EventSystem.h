#pragma once
// EventSystem: turns this frame's touches and mouse into interface events. For
// every pointer it raycasts the interface (UIRenderSystem::Raycast: the topmost
// raycast target, honouring canvas groups and masks) and delivers, through the
// handler interfaces of EventHandlers.h:
//
//   enter / exit   to every object between the old and the new object under
//                  the pointer and their common ancestor;
//   down           to the nearest handler up from the object hit; it becomes the
//                  pressed object (or, without one, the nearest click handler);
//   up             to the pressed object when the pointer is lifted;
//   click          to the pressed object when it is lifted over the same object
//                  (nearest click handler of what is hit then);
//   drag           begin, drag and end to the nearest drag handler up from the
//                  object pressed, once the pointer has moved pixelDragThreshold
//                  pixels from where it was pressed (at once if the handler
//                  turned the threshold off). A drag taken by another object than
//                  the pressed one ends the press: up, and no click — a list's
//                  buttons do not fire when the list is scrolled;
//   select         to the nearest select handler up from what is pressed, and
//                  deselect to the one selected before (pressing elsewhere).
//
// Touches come from Input (the mouse's left button is touch 0 while no finger
// is down); a mouse that has moved also hovers (enter and exit). Scripts and
// tests tap through the same path with TapAt, TapNode and TapByName.
//
// One per engine: the first to wake is the engine's; another one logs and
// disables itself. Runs before the other components' Update, so handlers act
// in the frame the input arrived. Owned by its node (the "System/EventSystem"
// template, kept across scene loads).
#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Reflect.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class EventSystem final : public Component {
    RUNNER_FIELDS(pixelDragThreshold_);

  public:
    static constexpr int kMaxPointers = 10;

    const char* TypeName() const override { return "EventSystem"; }
    int ExecutionOrder() const override { return -1000; }

    // The engine's event system, or null.
    static EventSystem* Current();

    int PixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }

    Node* Selected() const { return selected_.Get(); }
    // Deselects the current object, then selects `node` (null: nothing).
    void SetSelected(Node* node);

    // The node of the topmost graphic that takes pointers at a screen point.
    static Node* RaycastNode(glm::vec2 screen);
    // Whether a screen point lies on the interface (the game ignores such taps).
    static bool IsOverInterface(glm::vec2 screen) { return RaycastNode(screen) != nullptr; }

    // --- scripted input: a press and a release at one point, delivered now ---
    // Returns the object that took the click, or null.
    Node* TapAt(glm::vec2 screen);
    // Taps the centre of the node's rectangle (whatever lies on top there takes it).
    Node* TapNode(Node* node);
    // Taps the element named exactly `name` (see UIRenderSystem::FindElement).
    Node* TapByName(std::string_view name);
    // The screen centre of a node's rectangle after a fresh layout; false without one.
    static bool ScreenCenterOf(Node* node, glm::vec2& out);

    // --- handler lookup, for components that forward events ---
    template <class H>
    static Node* HandlerNode(Node* from) {
        for (Node* n = from; n; n = n->Parent())
            if (FirstHandler<H>(n)) return n;
        return nullptr;
    }
    template <class H>
    static H* FirstHandler(Node* node) {
        for (size_t i = 0; i < node->ComponentCount(); ++i) {
            Component* c = node->ComponentAt(i);
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c)) return h;
        }
        return nullptr;
    }
    // Calls `call(handler)` on every enabled handler of the node; true if any.
    template <class H, class F>
    static bool ExecuteOn(Node* node, F&& call) {
        if (!node) return false;
        bool any = false;
        // By index: a handler may add or remove components.
        for (size_t i = 0; i < node->ComponentCount(); ++i) {
            Component* c = node->ComponentAt(i);
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c)) {
                call(*h);
                any = true;
            }
        }
        return any;
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Pointer {
        bool active = false;
        int64_t seenFrame = -1;
        PointerEventData data;
    };

    Pointer* PointerFor(int fingerId);
    void Press(Pointer& p, glm::vec2 position);
    void Move(Pointer& p, glm::vec2 position);
    Node* Release(Pointer& p, bool allowClick);
    void UpdateHover(PointerEventData& d, Node* target);
    void ReleaseAll();

    int pixelDragThreshold_ = 10;

    std::array<Pointer, kMaxPointers> pointers_;
    Pointer hover_;  // the mouse while no button is held
    Pointer tap_;    // scripted taps
    glm::vec2 lastMouse_{0.0f};
    bool mouseMoved_ = false;
    Ref<Node> selected_;
};

}  // namespace engine
