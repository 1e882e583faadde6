/*
 * Ties a camera's settings to the render system: it registers the camera while enabled, turns
 * layer names into a bit mask, and copies pose and settings into a CameraView. The names are the
 * source of truth and the bits a cache, so code that edits the names must also set maskDirty_; the
 * next CullingMaskBits call then rebuilds the bits. FillView reads them that way, and
 * WorldToScreenPoint builds on FillView, so projected points use the same pose and lens as the
 * view handed out.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/RenderSystem.h"

namespace engine {

// Null both when there is no render system and when the system has no main camera, so callers must
// check.
Camera* Camera::Main() {
    RenderSystem* system = RenderSystem::Find();
    return system ? system->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    maskDirty_ = true;  // the fields may have been read or copied while disabled
    RenderSystem::Instance().Add(this);
}

// Uses Find with a null check, so a camera can still be disabled when no render system exists.
void Camera::OnDisable() {
    if (RenderSystem* system = RenderSystem::Find()) system->Remove(this);
    drawList_.Clear();  // nothing of a past frame stays pointed at
}

// Names are stored unchecked, unlike in AddLayer; unknown ones and duplicates stay in the list.
void Camera::SetCullingMask(std::vector<std::string> layerNames) {
    cullingMask_ = std::move(layerNames);
    maskDirty_ = true;
}

bool Camera::AddLayer(std::string_view layerName) {
    if (Engine::Current().Layers().IndexOf(layerName) < 0) {
        Log::Warning("Camera '{}': no layer named '{}'", GetNode() ? GetNode()->Name() : "", layerName);
        return false;
    }
    if (cullingMask_.empty()) return false;  // sees every layer already
    if (std::find(cullingMask_.begin(), cullingMask_.end(), layerName) != cullingMask_.end()) return false;
    cullingMask_.emplace_back(layerName);
    maskDirty_ = true;
    return true;
}

bool Camera::RemoveLayer(std::string_view layerName) {
    const LayerTable& layers = Engine::Current().Layers();
    if (layers.IndexOf(layerName) < 0) {
        Log::Warning("Camera '{}': no layer named '{}'", GetNode() ? GetNode()->Name() : "", layerName);
        return false;
    }
    if (cullingMask_.empty()) {
        // "Every layer" spelled out, so that one can be taken away.
        for (int i = 0; i < 32; ++i)
            if (const std::string& name = layers.NameOf(i); !name.empty()) cullingMask_.push_back(name);
    }
    // Counted after the list is spelled out, so that step alone does not pass for a change.
    const auto before = cullingMask_.size();
    // Erases every copy of the name, since SetCullingMask lets duplicates in.
    std::erase(cullingMask_, layerName);
    if (cullingMask_.size() == before) return false;
    maskDirty_ = true;
    return true;
}

// An unknown name has a negative index, which must be ruled out before the shift.
bool Camera::SeesLayer(std::string_view layerName) const {
    const int index = Engine::Current().Layers().IndexOf(layerName);
    return index >= 0 && ((CullingMaskBits() >> index) & 1u) != 0;
}

// Names at indices 0 and 3 give bits 1 + 8 = 9. A list holding only unknown names gives 0 and sees
// nothing, in contrast to an empty list.
void Camera::ResolveMask() const {
    if (cullingMask_.empty()) {
        maskBits_ = 0xFFFFFFFFu;
        maskDirty_ = false;
        return;
    }
    const LayerTable& layers = Engine::Current().Layers();
    uint32_t bits = 0;
    bool allKnown = true;
    for (const std::string& name : cullingMask_) {
        const int index = layers.IndexOf(name);
        if (index >= 0)
            bits |= 1u << index;
        else
            allKnown = false;
    }
    maskBits_ = bits;
    maskDirty_ = !allKnown;
}

uint32_t Camera::CullingMaskBits() const {
    if (maskDirty_) ResolveMask();
    return maskBits_;
}

// The node is used without a null check, so the camera must be attached to one.
void Camera::FillView(CameraView& view) const {
    const Node* node = GetNode();
    view.SetPose(node->Position(), node->Rotation());
    view.projection = orthographic_ ? ProjectionKind::Orthographic : ProjectionKind::Perspective;
    view.fieldOfView = fieldOfView_;
    view.orthographicSize = orthographicSize_;
    view.nearClip = nearClip_;
    view.farClip = farClip_;
    view.viewport = viewport_;
    view.clearFlags = clearFlags_;
    view.clearColor = backgroundColor_;
    view.skyGradient = skyGradient_;
    view.skyTopColor = skyTopColor_;
    view.skyHorizonHeight = skyHorizonHeight_;
    view.cullingMask = CullingMaskBits();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int width, int height) const {
    CameraView view;
    FillView(view);
    const glm::ivec4 vp = view.PixelViewport(width, height);
    // Taken from the pixel viewport rather than the whole target, so a camera on part of the
    // screen keeps its proportions; a viewport of no height falls back to 1.
    const float aspect = vp.w > 0 ? static_cast<float>(vp.z) / static_cast<float>(vp.w) : 1.0f;
    const glm::vec4 eye = view.view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = view.ProjectionMatrix(aspect) * eye;
    // In perspective, w is zero for a point level with the camera, hence the guard. Behind the
    // camera w is negative and mirrors x and y, so check the returned z first.
    const glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
    return {static_cast<float>(vp.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(vp.z),
            static_cast<float>(vp.y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(vp.w), -eye.z};
}

}  // namespace engine
