#pragma once
// RectTransform: the layout rectangle of an interface node, placed inside its
// parent's rectangle by anchors, a pivot, an anchored position and a size
// delta, the usual way: the anchors mark two points of the parent's rectangle
// (0..1 of its width and height), the rectangle spans the anchors grown by the
// size delta, and the anchored position moves its pivot away from the anchor
// point. The resolved pivot position goes into the node's local position (x and
// y; z is left alone), so the node's transform carries it and children nest
// through the ordinary transform hierarchy, rotations and scales included. When
// something moves the node directly (a tween, SetParent keeping the world
// pose), the anchored position is taken from where the node now is; SetParent
// keeping the local pose keeps the anchored position.
//
// Coordinates are UI units, y up. Under a root canvas, world space is screen
// pixels with the origin at the bottom-left, so world corners are screen points.
//
// The rectangle is computed on demand (GetRect and everything that reads it
// first brings it up to date from its ancestors) and once a frame by the render
// system's layout pass, which also applies layout groups. The root canvas drives
// its own node's rectangle from the screen. Owned by its node; every interface
// component's node has one (UIBehaviour adds it when missing).
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/ui/RectF.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class GridLayoutGroup;
class Mask;
class RectMask2D;
class Selectable;

class RectTransform final : public Component {
    RUNNER_FIELDS(anchorMin_, anchorMax_, anchoredPosition_, sizeDelta_, pivot_);

  public:
    enum class Axis { Horizontal, Vertical };

    // The interface components of a node that the layout pass and the raycaster
    // look at, found once and kept until one of them is enabled or disabled.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
        Mask* mask = nullptr;
        RectMask2D* rectMask = nullptr;
        GridLayoutGroup* grid = nullptr;
        Selectable* selectable = nullptr;
    };

    const char* TypeName() const override { return "RectTransform"; }

    // The node's RectTransform, or null. Cheap: an exact type test per component.
    static RectTransform* Of(const Node* node);

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    glm::vec2 Pivot() const { return pivot_; }
    void SetAnchorMin(glm::vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(glm::vec2 v) { anchorMax_ = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
    void SetPivot(glm::vec2 v) { pivot_ = v; }

    // The lower-left and upper-right corners relative to the anchors.
    glm::vec2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }
    // Move one corner, leaving the other where it is.
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Makes the rectangle `size` long on the axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the node's own space: min is relative to the pivot.
    const RectF& GetRect();
    // The rectangle as the last layout left it, without bringing it up to date.
    const RectF& CurrentRect() const { return rect_; }
    // Bumps whenever the rectangle's size or its place around the pivot changes.
    uint32_t RectVersion() const { return rectVersion_; }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]);
    // The screen-aligned bounds of the world corners (the screen rectangle under a root canvas).
    RectF ScreenBounds();
    glm::vec2 ScreenCenter();
    // The point of the rectangle's plane under a screen point, in the node's own
    // space; false when the plane is edge-on to the screen.
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen);

    // The nearest ancestor's RectTransform (nodes without one are passed over).
    RectTransform* ParentRect() const;

    // --- used by the layout pass, canvases and the interface components ---
    // Brings the rectangle up to date from its ancestors.
    void Refresh();
    // Brings the rectangle up to date inside `parentRect` (the parent's GetRect()).
    void RefreshWith(const RectF& parentRect);
    // A root canvas sizes this rectangle from the screen; its node's transform is the canvas's.
    void DriveFromCanvas(Canvas* canvas, glm::vec2 size);
    void ReleaseCanvasDrive(const Canvas* canvas);
    bool IsDrivenByCanvas() const;
    const Parts& GetParts();
    void InvalidateParts() { partsValid_ = false; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 pivot_{0.5f};

    RectF rect_;
    uint32_t rectVersion_ = 0;
    glm::vec2 written_{0.0f};  // the local x, y this component last gave its node
    bool hasWritten_ = false;
    Ref<Canvas> driver_;
    Parts parts_;
    bool partsValid_ = false;
};

}  // namespace engine
