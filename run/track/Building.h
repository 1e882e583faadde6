#pragma once
// Building: the marker component on every building template of the endless track.
// The level generator (PatternController) pools the instances per theme and type
// and owns them for the life of the run scene; `buildingActive` is its
// bookkeeping: true while the building stands on a floor.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class Building : public engine::Component {
    RUNNER_FIELDS(buildingActive);

  public:
    const char* TypeName() const override { return "Building"; }

    bool buildingActive = false;
};
