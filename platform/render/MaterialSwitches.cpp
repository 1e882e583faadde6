/*
 * Sets blend, depth write, keywords and queue in full for each mode, so the result doesn't depend
 * on the mode before; shader, colour and texture are left alone.
 */
#include "platform/render/MaterialSwitches.h"

#include "platform/render/Material.h"

namespace engine {

void MaterialSwitches::RenderingModeOpaque(Material& material) {
    material.SetInt("_SrcBlend", static_cast<int>(BlendFactor::One));
    material.SetInt("_DstBlend", static_cast<int>(BlendFactor::Zero));
    material.SetInt("_ZWrite", 1);
    material.DisableKeyword("_ALPHATEST_ON");
    material.DisableKeyword("_ALPHABLEND_ON");
    material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    material.SetRenderQueue(RenderQueues::ShaderDefault);
}

void MaterialSwitches::RenderingModeTransparent1(Material& material) {
    // The premultiply keyword already scales rgb by alpha, so One avoids scaling twice: alpha 0.25
    // gives 0.25 colour + 0.75 target.
    material.SetInt("_SrcBlend", static_cast<int>(BlendFactor::One));
    material.SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    material.SetInt("_ZWrite", 1);
    material.DisableKeyword("_ALPHATEST_ON");
    material.DisableKeyword("_ALPHABLEND_ON");
    material.EnableKeyword("_ALPHAPREMULTIPLY_ON");
    material.SetRenderQueue(RenderQueues::Transparent);
}

}  // namespace engine
