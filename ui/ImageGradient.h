#pragma once
// ImageGradient: the gradient effect of images (see UIGradient). An image is a
// few large quads, and vertex colours only blend linearly across a quad, so
// each axis-aligned quad is cut across the gradient's direction where a key of
// the gradient or a band edge falls: the colours between keys are exactly the
// gradient's, and bands have hard edges. A quad that is not axis-aligned (a
// radial fill) is recoloured at its corners. Owned by its node.
#include <vector>

#include "ui/UIGradient.h"

class ImageGradient : public UIGradient {
    RUNNER_FIELDS_WITH_BASE(UIGradient);

  public:
    const char* TypeName() const override { return "ImageGradient"; }

    void ModifyMesh(engine::UIMesh& mesh, size_t firstVertex) override;

  private:
    // The positions along the element (0 to 1, open) where quads are cut.
    void CollectCuts();
    void AddCutQuad(const engine::UIVertex* quad, const engine::UITextureKey& texture, glm::vec2 min,
                    glm::vec2 max);

    engine::UIMesh out_;        // the rebuilt mesh; kept, so rebuilding allocates nothing
    std::vector<float> cuts_;   // sorted positions along the element
    std::vector<float> pieces_; // one quad's cut positions, its own ends included
};
