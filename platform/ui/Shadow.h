#pragma once
// Shadow: draws a copy of its node's graphic underneath it, offset by
// effectDistance (UI units, y up: the default (1, -1) falls right and down) in
// effectColor. On a Text the copy is of every glyph; on an Image of its quads.
// With useGraphicAlpha the copy fades with the graphic. Outline derives from it.
// Owned by its node; marks the graphic dirty when it changes.
#include <glm/glm.hpp>

#include "platform/ui/UIBehaviour.h"

namespace engine {

class Graphic;

class Shadow : public UIBehaviour {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour, effectColor_, effectDistance_, useGraphicAlpha_);

  public:
    const char* TypeName() const override { return "Shadow"; }

    const glm::vec4& EffectColor() const { return effectColor_; }
    void SetEffectColor(const glm::vec4& c);
    glm::vec2 EffectDistance() const { return effectDistance_; }
    void SetEffectDistance(glm::vec2 d);
    bool UseGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool v);

    // The copies this effect draws and where each goes.
    virtual int CopyCount() const { return 1; }
    virtual glm::vec2 CopyOffset(int /*copy*/) const { return effectDistance_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void ApplyStyle() override;
    void MarkGraphicDirty();

  private:
    glm::vec4 effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

}  // namespace engine
