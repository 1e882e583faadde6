#pragma once
// TargetPosition: keeps its node where another node is — when it starts and
// after every display frame — so that a marker or an effect follows the park's
// character. Owned by its node.
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class TargetPosition : public engine::Component {
    RUNNER_FIELDS(PositionTarget);

  public:
    const char* TypeName() const override { return "TargetPosition"; }
    engine::Ref<engine::Node> PositionTarget;

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

  private:
    void Follow();
};
