#pragma once
// Canvas: the root of an interface tree drawn over the screen. It sizes its
// node's rectangle to the screen in reference units and scales it to pixels,
// so layouts are written once for the reference resolution (1080 x 1920,
// portrait) and fit any window:
//
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
//
// matchWidthOrHeight 0 keeps the reference width exactly, 1 the reference
// height; the default 0.5 blends the two in log space, so a window of another
// aspect (a landscape desktop window, a taller phone) loses equally on both
// axes instead of overflowing on one. With ConstantPixelSize the scale is
// scaleFactor whatever the screen. With FitInside the canvas is exactly the
// reference resolution, scaled by min(screenW / refW, screenH / refH) and
// centred: the whole layout is always shown, with empty bars at the sides (or
// above and below) of a window of another aspect. Pointers map through the same
// transform, so hits land where the player sees the elements.
//
// Root canvases draw in sortOrder (higher on top; equal orders in the order they
// were enabled), after every 3D camera. ScreenSpaceCamera keeps the camera the
// canvas belongs to (worldCamera) for code that needs it; layout, drawing and
// hit-testing are those of the overlay, since the interface is flat and faces
// the screen either way. A canvas under another canvas is laid out and drawn as
// part of its root canvas. Owned by its node; registers with the render system
// while enabled.
#include <glm/glm.hpp>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/render/UIBatch.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
RUNNER_ENUM_NAMES(CanvasRenderMode, ScreenSpaceOverlay, ScreenSpaceCamera);
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, FitInside };
RUNNER_ENUM_NAMES(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize, FitInside);

class Canvas final : public UIBehaviour {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour, renderMode_, worldCamera_, planeDistance_, sortOrder_, scaleMode_,
                            scaleFactor_, referenceResolution_, matchWidthOrHeight_);

  public:
    const char* TypeName() const override { return "Canvas"; }

    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode m) { renderMode_ = m; }
    // The camera node of a ScreenSpaceCamera canvas.
    Node* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Node* camera) { worldCamera_ = camera; }
    float PlaneDistance() const { return planeDistance_; }
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }
    CanvasScaleMode ScaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode m) { scaleMode_ = m; }
    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 r) { referenceResolution_ = r; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
    void SetConstantScaleFactor(float f) { scaleFactor_ = f; }

    // Pixels per reference unit on the current screen.
    float ScaleFactor() const;
    static float ComputeScale(CanvasScaleMode mode, glm::vec2 screen, glm::vec2 reference, float match,
                              float constantFactor);
    // The screen area the canvas covers, in pixels.
    UIRect PixelRect() const;
    // The canvas's size in reference units on a screen of `screen` pixels.
    static glm::vec2 CanvasSize(CanvasScaleMode mode, glm::vec2 screen, glm::vec2 reference, float scale);
    // No enabled canvas above it.
    bool IsRootCanvas() const;
    // Order among canvases of equal sort order: when it was enabled.
    uint64_t EnableSequence() const { return enableSeq_; }

    // Sizes and places the node for the current screen (root canvases only).
    void UpdateRootTransform();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Node> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortOrder_ = 0;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor_ = 1.0f;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    float matchWidthOrHeight_ = 0.5f;

    uint64_t enableSeq_ = 0;
};

}  // namespace engine
