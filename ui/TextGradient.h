#pragma once
// TextGradient: the gradient effect of texts (see UIGradient). Glyphs are small
// quads, so each corner takes the gradient's colour where it stands, which
// follows the gradient closely across a line or down several lines; with bands
// (colorCount) each character is one colour, the band its centre falls in.
// Outline and shadow glyphs keep their own colour. Owned by its node.
#include "ui/UIGradient.h"

class TextGradient : public UIGradient {
    RUNNER_FIELDS_WITH_BASE(UIGradient);

  public:
    const char* TypeName() const override { return "TextGradient"; }

    void ModifyMesh(engine::UIMesh& mesh, size_t firstVertex) override;
};
