/*
 * Stores the settings of a graphic's drop shadow, and marks the node's Graphic dirty whenever one
 * is set or the component is enabled or disabled.
 */
#include "platform/ui/Shadow.h"

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIStyles.h"

namespace engine {

void Shadow::SetEffectColor(const glm::vec4& c) {
    effectColor_ = c;
    MarkGraphicDirty();
}

void Shadow::SetEffectDistance(glm::vec2 d) {
    effectDistance_ = d;
    MarkGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool v) {
    useGraphicAlpha_ = v;
    MarkGraphicDirty();
}

void Shadow::MarkGraphicDirty() {
    if (!GetNode()) return;
    // On a Text this also forces a new layout, which is where the effect is read.
    if (Graphic* g = GetNode()->GetComponent<Graphic>()) g->SetDirty();
}

void Shadow::OnEnable() {
    UIBehaviour::OnEnable();
    MarkGraphicDirty();
}

void Shadow::OnDisable() {
    UIBehaviour::OnDisable();
    MarkGraphicDirty();
}

void Shadow::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
