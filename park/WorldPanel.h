#pragma once
// WorldPanel: keeps a piece of interface over a point of the 3D park — a
// building's price panel or its sign. It sits on a canvas node under the
// building; every frame, after the camera has moved, it puts the canvas's child
// `panel` where the main camera sees the building (plus `offset`, in world
// units, scaled with the park), and hides it while the point is behind the
// camera or the camera does not show `layer` (empty: always shown). Owned by
// its node.
//
// A finger that presses the panel's button and then moves is panning the park:
// the panel takes that drag (and does nothing with it), which ends the press,
// so the button does not fire when the finger is lifted.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/ui/EventHandlers.h"

class WorldPanel : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
    RUNNER_FIELDS(target, panel, offset, layer);

  public:
    const char* TypeName() const override { return "WorldPanel"; }
    // After the manager's late step, which moves the camera.
    int ExecutionOrder() const override { return 20000; }

    engine::Ref<engine::Node> target;
    engine::Ref<engine::Node> panel;
    glm::vec3 offset{0.0f};
    std::string layer;

    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override {}

    void Start() override { Place(); }
    void LateUpdate() override { Place(); }

  private:
    void Place();
};
