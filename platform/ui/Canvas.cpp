/*
 * Works out how a screen maps to reference units and writes the result onto the canvas's own node.
 * ComputeScale and CanvasSize are pure functions of their arguments; the other methods feed them
 * the current screen size from the render system. Enabling registers the canvas first and then
 * places it if no enabled canvas lies above; disabling undoes the rectangle drive and the
 * registration.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderSystem.h"

namespace engine {

float Canvas::ComputeScale(CanvasScaleMode mode, glm::vec2 screen, glm::vec2 reference, float match,
                           float constantFactor) {
    if (mode == CanvasScaleMode::ConstantPixelSize) return constantFactor > 0.0f ? constantFactor : 1.0f;
    // A zero size would put a division by zero or the log of zero into the scale, so 1 is returned
    // instead.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    if (mode == CanvasScaleMode::FitInside) return std::min(screen.x / reference.x, screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // On a 2160 x 1920 screen with a 1080 x 1920 reference, logW is 1 and logH is 0; match 0.5
    // gives 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ScaleFactor() const {
    const glm::ivec2 screen = UIRenderSystem::Instance().ScreenSize();
    return ComputeScale(scaleMode_, glm::vec2(screen), referenceResolution_, matchWidthOrHeight_,
                        scaleFactor_);
}

glm::vec2 Canvas::CanvasSize(CanvasScaleMode mode, glm::vec2 screen, glm::vec2 reference, float scale) {
    if (mode == CanvasScaleMode::FitInside && reference.x > 0.0f && reference.y > 0.0f) return reference;
    return scale > 0.0f ? screen / scale : screen;
}

UIRect Canvas::PixelRect() const {
    const glm::ivec2 screen = UIRenderSystem::Instance().ScreenSize();
    if (scaleMode_ != CanvasScaleMode::FitInside) return UIRect{0, 0, screen.x, screen.y};
    // A 1920 x 1080 screen with a 1080 x 1920 reference scales by 0.5625, so the area is 607.5 x
    // 1080 and starts at x 656.25, before rounding.
    const glm::vec2 size =
        CanvasSize(scaleMode_, glm::vec2(screen), referenceResolution_, 1.0f) * ScaleFactor();
    const glm::vec2 origin = (glm::vec2(screen) - size) * 0.5f;
    return UIRect{static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)),
                  static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent()) {
        if (auto* c = n->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
    }
    return true;
}

// Does not check for a root itself, so callers must.
void Canvas::UpdateRootTransform() {
    RectTransform* rt = Rect();
    if (!rt) return;
    const glm::vec2 screen(UIRenderSystem::Instance().ScreenSize());
    const float scale =
        ComputeScale(scaleMode_, screen, referenceResolution_, matchWidthOrHeight_, scaleFactor_);
    rt->DriveFromCanvas(this, CanvasSize(scaleMode_, screen, referenceResolution_, scale));
    Node* node = GetNode();
    // The node's transform maps reference units to screen pixels: centred on the
    // screen, scaled by the factor. Written only when it changes, so a steady
    // screen leaves every transform version alone.
    const glm::vec3 centre(screen * 0.5f, 0.0f);
    glm::vec3 localScale(scale, scale, 1.0f);
    if (Node* parent = node->Parent()) {
        const glm::vec3 ps = parent->LossyScale();
        // Dividing by the parent's scale cancels it: under a parent scaled by 2, a factor of 1
        // needs a local scale of 0.5.
        localScale = glm::vec3(scale / ps.x, scale / ps.y, 1.0f / ps.z);
        if (glm::any(glm::notEqual(node->Position(), centre))) node->SetPosition(centre);
    } else if (glm::any(glm::notEqual(node->LocalPosition(), centre))) {
        node->SetLocalPosition(centre);
    }
    if (glm::any(glm::notEqual(node->LocalScale(), localScale))) node->SetLocalScale(localScale);
}

void Canvas::OnEnable() {
    UIBehaviour::OnEnable();
    enableSeq_ = UIRenderSystem::Instance().RegisterCanvas(this);
    if (IsRootCanvas()) UpdateRootTransform();
}

void Canvas::OnDisable() {
    UIBehaviour::OnDisable();
    if (RectTransform* rt = Rect()) rt->ReleaseCanvasDrive(this);
    // Find may give null, in which case there is nothing to unregister from.
    if (UIRenderSystem* system = UIRenderSystem::Find()) system->UnregisterCanvas(this);
}

}  // namespace engine
