/*
 * Projects the target's world point through the main camera, then either hides the panel or moves
 * it to the matching canvas position, writing to the panel only when its state or position
 * changes.
 */
#include "park/WorldPanel.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderSystem.h"
#include "run/camera/CameraController.h"

using namespace engine;

void WorldPanel::Place() {
    Node* p = panel.Get();
    Node* t = target.Get();
    if (!p || !t) return;
    Node* camNode = CameraController::Instance().MainCamera();
    if (!camNode) camNode = Engine::Current().Scenes().FindWithTag("MainCamera");
    Camera* cam = camNode ? camNode->GetComponent<Camera>() : nullptr;
    auto* rect = p->GetComponent<RectTransform>();
    if (!cam || !rect || !cam->IsActiveAndEnabled()) {
        if (p->ActiveSelf()) p->SetActive(false);
        return;
    }
    const glm::ivec2 screen = UIRenderSystem::Instance().ScreenSize();
    // Only the x scale counts, so uniform scaling is assumed: an offset of 2 at scale 0.5 becomes
    // 1 world unit.
    const glm::vec3 world = t->Position() + offset * t->LossyScale().x;
    const glm::vec3 at = cam->WorldToScreenPoint(world, screen.x, screen.y);
    const bool shown = at.z > 0.0f && (layer.empty() || cam->SeesLayer(layer));
    if (p->ActiveSelf() != shown) p->SetActive(shown);
    if (!shown) return;
    // The canvas maps reference units to pixels by its node's scale; the panel is
    // anchored at the canvas's bottom-left corner.
    const float scale = GetNode()->LossyScale().x;
    // Avoids dividing by zero below; the panel then keeps its last position.
    if (scale <= 0.0f) return;
    // At a canvas scale of 1.5, pixel 960 becomes 640 reference units.
    const glm::vec2 pos(at.x / scale, at.y / scale);
    if (rect->AnchoredPosition() != pos) rect->SetAnchoredPosition(pos);
}
