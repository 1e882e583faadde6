/*
 * Gives a waking node its RectTransform before any style is applied, and on each reported change
 * drops the node's cached parts and marks the render system's structure dirty.
 */
#include "platform/ui/UIBehaviour.h"

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderSystem.h"

namespace engine {

RectTransform* UIBehaviour::Rect() const {
    return RectTransform::Of(GetNode());
}

void UIBehaviour::Awake() {
    if (!RectTransform::Of(GetNode())) GetNode()->AddComponent<RectTransform>();
    if (!style_.empty()) ApplyStyle();
}

void UIBehaviour::OnEnable() {
    NotifyChanged();
}

void UIBehaviour::OnDisable() {
    NotifyChanged();
}

void UIBehaviour::NotifyChanged() {
    if (RectTransform* rt = RectTransform::Of(GetNode())) rt->InvalidateParts();
    UIRenderSystem::MarkStructureChanged();
}

}  // namespace engine
