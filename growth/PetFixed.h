#pragma once
// PetFixed: the turn a pet model is shown with in the grow-up frame's carousel,
// set by the model's author. Sits on the pet model's root; Init applies it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class PetFixed : public engine::Component {
    RUNNER_FIELDS(rotation);

  public:
    const char* TypeName() const override { return "PetFixed"; }
    // Euler angles in degrees.
    glm::vec3 rotation{0.0f, 180.0f, 0.0f};
    void Init();
};
