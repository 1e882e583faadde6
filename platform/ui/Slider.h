#pragma once
// Slider: a value between minValue and maxValue (whole numbers when asked),
// shown by a fill rectangle that grows from the start edge and a handle that
// sits at the value, along its direction. Pressing or dragging anywhere in the
// handle's (or fill's) parent rectangle sets the value from the pointer; a press
// on the handle itself keeps the grip, so the handle does not jump. The drag
// starts at once, without the drag threshold. onValueChanged is raised on every
// change of the value. Owned by its node; it writes the anchors of the fill and
// handle rectangles.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
RUNNER_ENUM_NAMES(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    RUNNER_FIELDS_WITH_BASE(Selectable, fillRect_, handleRect_, direction_, minValue_, maxValue_,
                            wholeNumbers_, value_);

  public:
    const char* TypeName() const override { return "Slider"; }

    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection d);
    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rt);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void ApplyStyle() override;

  private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    int AxisIndex() const;
    bool Reversed() const;
    void UpdateVisuals();
    // The rectangle the pointer is measured against.
    RectTransform* ClickRect() const;
    void UpdateDrag(glm::vec2 screen);

    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;

    glm::vec2 grip_{0.0f};  // where the handle was pressed, from its centre
};

}  // namespace engine
