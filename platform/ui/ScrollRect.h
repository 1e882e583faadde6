#pragma once
// ScrollRect: a scroll view. Dragging moves its content rectangle inside the
// viewport (its own rectangle unless one is set), horizontally and/or
// vertically. At the edges the movement type decides: Unrestricted lets the
// content go anywhere, Clamped stops it at the edges, Elastic lets it be
// pulled past them against a growing resistance and springs it back (over
// about `elasticity` seconds) when released. With inertia a released drag goes
// on, slowing by decelerationRate (the share of the speed left after one
// second). Scrolling runs on unscaled time, so it works while the game is paused.
//
// The normalized position is (0, 0) with the content's bottom-left at the
// viewport's bottom-left and (1, 1) at the top-right (vertical 1 = scrolled to
// the top); it can be set. onValueChanged is raised with it whenever the
// content moves or either rectangle changes. The content is moved through its
// anchored position, so content and viewport are expected to share a parent
// space without rotation (the usual scroll view). Owned by its node.
#include <glm/glm.hpp>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectF.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };
RUNNER_ENUM_NAMES(ScrollMovement, Unrestricted, Elastic, Clamped);

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour, content_, viewport_, horizontal_, vertical_, movementType_,
                            elasticity_, inertia_, decelerationRate_);

  public:
    const char* TypeName() const override { return "ScrollRect"; }

    Event<glm::vec2> onValueChanged;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* rt) { content_ = rt; }
    // The viewport set, else the scroll view's own rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rt) { viewport_ = rt; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    ScrollMovement MovementType() const { return movementType_; }
    void SetMovementType(ScrollMovement m) { movementType_ = m; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }

    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging_; }

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(glm::vec2 p);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    // The content's bounds and the viewport in the viewport's own space.
    RectF ContentBounds();
    RectF ViewBounds();

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // The resistance of an elastic edge: how far content pulled `overStretch`
    // past it actually goes, in a view `viewSize` long.
    static float RubberDelta(float overStretch, float viewSize);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void ApplyStyle() override;

  private:
    void UpdateBounds();
    // How far the content must move to be back inside the edges after moving by `delta`.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalizedAxis(float value, int axis);
    bool AxisEnabled(int axis) const { return axis == 0 ? horizontal_ : vertical_; }

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    ScrollMovement movementType_ = ScrollMovement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    RectF contentBounds_;
    RectF viewBounds_;
    RectF lastContentBounds_;
    RectF lastViewBounds_;
    glm::vec2 lastPosition_{0.0f};
    bool reported_ = false;
};

}  // namespace engine
