#pragma once
// Outline: a Shadow drawn four times, at (±x, ±y) of effectDistance, so the
// graphic gets an edge of effectColor all round. Owned by its node.
#include "platform/ui/Shadow.h"

namespace engine {

class Outline final : public Shadow {
    RUNNER_FIELDS_WITH_BASE(Shadow);

  public:
    const char* TypeName() const override { return "Outline"; }

    int CopyCount() const override { return 4; }
    glm::vec2 CopyOffset(int copy) const override;

  protected:
    void ApplyStyle() override;
};

}  // namespace engine
