#pragma once
// RectMask2D: clips everything below it to its rectangle, without needing a
// graphic of its own — the cheap mask of scroll views. Clip rectangles nest by
// intersection. Owned by its node.
#include "platform/ui/UIBehaviour.h"

namespace engine {

class RectMask2D final : public UIBehaviour {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour);

  public:
    const char* TypeName() const override { return "RectMask2D"; }
};

}  // namespace engine
