#pragma once
// UIBehaviour: the base of the interface components (graphics, controls,
// layout helpers). It gives every one of them a RectTransform on its node
// (added when the component wakes, if the node lacks one), an optional named
// style from the style sheets (see STYLES.md), and tells the node's
// RectTransform and the render system when it is enabled or disabled, so their
// cached views of the node stay right. Owned by its node like any component.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace engine {

class RectTransform;

class UIBehaviour : public Component {
    RUNNER_FIELDS(style_);

  public:
    const char* TypeName() const override { return "UIBehaviour"; }

    // The style this component takes its unset fields from when it wakes.
    const std::string& Style() const { return style_; }
    void SetStyle(std::string style) { style_ = std::move(style); }
    // Applies the named style now (fields still at their defaults take its values).
    void ApplyStyleNow() { ApplyStyle(); }

    // The node's RectTransform (made in Awake); null only before then.
    RectTransform* Rect() const;

  protected:
    // Derived classes that override these call the base first.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Takes the values of Style() for the fields this type declares; each styled
    // concrete type overrides it with UIStyles::Apply(*this, Style()).
    virtual void ApplyStyle() {}
    // Something this component draws or lays out changed shape or order.
    void NotifyChanged();

  private:
    std::string style_;
};

}  // namespace engine
