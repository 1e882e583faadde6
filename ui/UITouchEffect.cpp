/*
 * Places a copy of the effect where the pointer is on each frame in which mouse button 0 goes
 * down. The screen point is projected back onto the near plane of the camera that Start finds on
 * the same node.
 */
#include "ui/UITouchEffect.h"

#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/ui/UIRenderSystem.h"

using namespace engine;

void UITouchEffect::Start() {
    uiCamera = GetNode()->GetComponent<Camera>();
}

glm::vec3 UITouchEffect::ScreenToNearPlane(glm::vec2 screen) const {
    const Camera* cam = uiCamera.Get();
    if (!cam) return glm::vec3(screen, 0.0f);
    const glm::vec2 size(UIRenderSystem::Instance().ScreenSize());
    CameraView view;
    cam->FillView(view);
    const glm::vec4 vp = view.viewport;
    // Screen pixels to the camera's normalized device coordinates; z -1 is the near plane.
    const glm::vec2 ndc((screen.x / size.x - vp.x) / vp.z * 2.0f - 1.0f,
                        (screen.y / size.y - vp.y) / vp.w * 2.0f - 1.0f);
    // Aspect of the camera's own viewport: half the width of a 1920 by 1080 screen gives 960 /
    // 1080.
    const float aspect = (size.x * vp.z) / (size.y * vp.w);
    const glm::mat4 inv = glm::inverse(view.ProjectionMatrix(aspect) * view.view);
    const glm::vec4 p = inv * glm::vec4(ndc, -1.0f, 1.0f);
    // Dividing by w undoes the perspective scaling left by the inverse matrix.
    return glm::vec3(p) / p.w;
}

void UITouchEffect::Update() {
    if (!effect || !Input::GetMouseButtonDown(0)) return;
    const glm::vec3 at = ScreenToNearPlane(Input::MousePosition());
    Instantiate(effect.Get(), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
