#pragma once
// EquipIconItem: the press on a fitting-room entry's icon. A press released
// within `durationThreshold` seconds, having moved at most `distanceThreshold`
// world units sideways, is a tap (onTap: the entry tries its item on). A press
// held that long without moving further shows the entry's tip (onHold(true));
// releasing it, or dragging it further, hides the tip again (onHold(false)) and
// is no tap. Drags are handed on to the scrolling list the icon sits in, so the
// page still scrolls from an icon. Only one icon is pressed at a time.
//
// World units are the interface's: 100 canvas reference units to one (the
// canvas's own pixels-per-unit), so 0.1 is 10 units of the 1080-wide canvas.
// Owned by the icon's node; the entry (Equip) sets the two callbacks.
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

class EquipIconItem : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IInitializePotentialDragHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
  public:
    const char* TypeName() const override { return "EquipIconItem"; }

    static constexpr float durationThreshold = 0.5f;
    static constexpr float distanceThreshold = 0.1f;
    static constexpr float unitsPerWorldUnit = 100.0f;

    std::function<void()> onTap;
    std::function<void(bool show)> onHold;

    bool IsPressed() const { return pressed_; }
    bool IsHolding() const { return holding_; }
    // The icon that is pressed now, if any.
    static EquipIconItem* Pressed() { return current_; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Horizontal movement from the press, in world units.
    float MovedSideways(glm::vec2 screenPosition) const;
    void Release();

    static inline EquipIconItem* current_ = nullptr;
    bool pressed_ = false;
    bool holding_ = false;
    bool moved_ = false;
    float held_ = 0.0f;
    glm::vec2 pressPosition_{0.0f};
};
