#pragma once
// PetMotion: a pet's two animations, made by moving its body and head. Idle: the
// body breathes and bobs gently, the head looks around. Follow (while the node
// the pet hangs on moves, as the runner does): the pet hops in quick arcs and
// leans forward. Sits on the pet model's root; it only moves the model's own
// children, so the pet stays where its owner placed it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"

namespace engine {
class Node;
}

class PetMotion : public engine::Component {
    RUNNER_FIELDS(body, head, hopHeight, hopRate);

  public:
    const char* TypeName() const override { return "PetMotion"; }

    engine::Ref<engine::Node> body;
    engine::Ref<engine::Node> head;
    float hopHeight = 0.12f;  // units
    float hopRate = 9.0f;     // hops' phase speed, radians per second

    // Whether the follow animation is playing (its owner moved lately).
    bool IsFollowing() const { return following_ > 0.5f; }

    void Start() override;
    void Update() override;

  private:
    glm::vec3 lastPosition_{0.0f};
    float following_ = 0.0f;  // eased 0 (idle) to 1 (follow)
    float phase_ = 0.0f;
    bool started_ = false;
};
