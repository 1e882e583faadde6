/*
 * Spreads a shadow's offset over four diagonal copies and applies the outline's own style.
 */
#include "platform/ui/Outline.h"

#include "platform/ui/UIStyles.h"

namespace engine {

glm::vec2 Outline::CopyOffset(int copy) const {
    const glm::vec2 d = EffectDistance();
    // With a distance of (2, 3), copy 1 lands at (2, -3); the mask keeps the index inside the
    // table.
    static constexpr float kSigns[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    return {d.x * kSigns[copy & 3][0], d.y * kSigns[copy & 3][1]};
}

void Outline::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
