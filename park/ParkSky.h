#pragma once
// ParkSky: a park's own sky. When the park model starts it gives the scene's
// main camera the park's horizon and top colours (the horizon is the fog's
// colour too) and the scene its ambient light. Owned by the park model's root.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class ParkSky : public engine::Component {
    RUNNER_FIELDS(horizonColor, topColor, ambientColor);

  public:
    const char* TypeName() const override { return "ParkSky"; }

    glm::vec4 horizonColor{1.0f};
    glm::vec4 topColor{1.0f};
    glm::vec4 ambientColor{0.54f, 0.54f, 0.63f, 1.0f};

    void Start() override;
};
