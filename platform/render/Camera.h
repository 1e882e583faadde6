#pragma once
// Camera: a view of the scene from its node — perspective or orthographic, a
// place on the screen, what it clears, and which layers it sees. While enabled it
// is listed with the render system, which draws the cameras lowest depth first
// from the draw list each one owns and refills every frame.
//
// The culling mask is a list of layer names; an empty list sees every layer.
// Code adds and removes layers by name at run time (the game takes "Player" and
// "Equip" out of the main camera's view and puts them back). Removing a layer
// from an empty list first spells "every layer" out as every named layer, so
// layers without a name are not seen after that. Names not (yet) in the layer
// table see nothing and are looked up again each frame until they are.
//
// Owned by its node. Main() is the enabled camera whose node is tagged
// "MainCamera".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"

namespace engine {

RUNNER_ENUM_NAMES(ClearFlags, SolidColor, DepthOnly, Nothing);

class Camera : public Component {
    RUNNER_FIELDS(fieldOfView_, nearClip_, farClip_, orthographic_, orthographicSize_, depth_, clearFlags_,
                  backgroundColor_, cullingMask_, viewport_, skyGradient_, skyTopColor_, skyHorizonHeight_);

  public:
    const char* TypeName() const override { return "Camera"; }

    // The enabled camera tagged "MainCamera" of the current engine, or null.
    static Camera* Main();

    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return nearClip_; }
    void SetNearClip(float d) { nearClip_ = d; }
    float FarClip() const { return farClip_; }
    void SetFarClip(float d) { farClip_ = d; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    ClearFlags GetClearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags flags) { clearFlags_ = flags; }
    const glm::vec4& BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const glm::vec4& c) { backgroundColor_ = c; }
    // A sky from the background colour (the horizon) up to the top colour; see CameraView.
    bool SkyGradient() const { return skyGradient_; }
    void SetSkyGradient(bool on) { skyGradient_ = on; }
    const glm::vec4& SkyTopColor() const { return skyTopColor_; }
    void SetSkyTopColor(const glm::vec4& c) { skyTopColor_ = c; }
    // x, y, width, height in 0..1 of the screen, origin bottom-left.
    const glm::vec4& Viewport() const { return viewport_; }
    void SetViewport(const glm::vec4& v) { viewport_ = v; }

    // --- culling mask ---
    const std::vector<std::string>& CullingMaskNames() const { return cullingMask_; }
    // Empty: every layer.
    void SetCullingMask(std::vector<std::string> layerNames);
    // True when something changed; an unknown name is refused with a warning.
    bool AddLayer(std::string_view layerName);
    bool RemoveLayer(std::string_view layerName);
    bool SeesLayer(std::string_view layerName) const;
    // The mask as layer bits (bit n: layer n is seen).
    uint32_t CullingMaskBits() const;

    // This frame's view of the camera from where its node is now.
    void FillView(CameraView& view) const;
    // The world point's position on a `width` x `height` target, in pixels from
    // the bottom-left, and its distance in front of the camera (negative behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, int width, int height) const;

    // The list the render system refills for this camera each frame.
    DrawList& GetDrawList() { return drawList_; }
    const DrawList& GetDrawList() const { return drawList_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void ResolveMask() const;

    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float depth_ = 0.0f;
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    glm::vec4 backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    std::vector<std::string> cullingMask_;
    glm::vec4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    bool skyGradient_ = false;
    glm::vec4 skyTopColor_{0.19f, 0.30f, 0.47f, 1.0f};
    float skyHorizonHeight_ = 0.45f;

    DrawList drawList_;
    // The bits of cullingMask_, worked out when it changes (or, while a name is
    // unknown, every time they are asked for).
    mutable uint32_t maskBits_ = 0xFFFFFFFFu;
    mutable bool maskDirty_ = true;
};

}  // namespace engine
