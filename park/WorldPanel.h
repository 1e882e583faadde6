#pragma once
// WorldPanel: keeps a piece of interface over a point of the 3D park — a
// building's price panel or its sign. It sits on a canvas node under the
// building; every frame, after the camera has moved, it puts the canvas's child
// `panel` where the main camera sees the building (plus `offset`, in world
// units, scaled with the park), and hides it while the point is behind the
// camera or the camera does not show `layer` (empty: always shown). Owned by
// its node.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class WorldPanel : public engine::Component {
    RUNNER_FIELDS(target, panel, offset, layer);

  public:
    const char* TypeName() const override { return "WorldPanel"; }
    // After the manager's late step, which moves the camera.
    int ExecutionOrder() const override { return 20000; }

    engine::Ref<engine::Node> target;
    engine::Ref<engine::Node> panel;
    glm::vec3 offset{0.0f};
    std::string layer;

    void Start() override { Place(); }
    void LateUpdate() override { Place(); }

  private:
    void Place();
};
