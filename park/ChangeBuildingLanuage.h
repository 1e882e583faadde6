#pragma once
// ChangeBuildingLanuage: on a park building whose sign holds words, shows the
// Chinese sign and hides the English one when the game's language is Chinese, and
// the other way round otherwise. The two sign objects are set in the park's
// layout data. Owned by its node.
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class ChangeBuildingLanuage : public engine::Component {
    RUNNER_FIELDS(zhTransform, enTransform);

  public:
    const char* TypeName() const override { return "ChangeBuildingLanuage"; }
    void Start() override;

    engine::Ref<engine::Node> zhTransform;
    engine::Ref<engine::Node> enTransform;
};
