#pragma once
// UITouchEffect: a touch effect wherever the screen is touched. The component
// sits on a camera's node with its effect template set in the layout; each time
// the primary pointer goes down it makes a copy of the effect at the touched
// point on the camera's near plane (the effect removes itself when it has
// played). Owned by its node.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/Template.h"

namespace engine {
class Camera;
}

class UITouchEffect : public engine::Component {
    RUNNER_FIELDS(effect);

  public:
    const char* TypeName() const override { return "UITouchEffect"; }

    engine::AssetRef<engine::Template> effect;
    engine::Ref<engine::Camera> uiCamera;

    // The world point on the camera's near plane under a screen point (pixels, origin bottom-left).
    glm::vec3 ScreenToNearPlane(glm::vec2 screen) const;

  protected:
    void Start() override;
    void Update() override;
};
