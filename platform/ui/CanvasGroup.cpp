/*
 * Answers whether a control may be used by walking from its node up through the enabled groups.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Node.h"
#include "platform/ui/UIStyles.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        for (size_t i = 0, count = n->ComponentCount(); i < count; ++i) {
            auto* g = dynamic_cast<const CanvasGroup*>(n->ComponentAt(i));
            if (!g || !g->IsActiveAndEnabled()) continue;
            // Tested before ignoreParentGroups_, so a group that ignores its parents still applies
            // its own lock.
            if (!g->interactable_) return false;
            if (g->ignoreParentGroups_) return true;
        }
    }
    return true;
}

void CanvasGroup::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
