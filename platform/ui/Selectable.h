#pragma once
// Selectable: the base of the controls (Button, Toggle, Slider, Dropdown,
// InputField). It tracks whether a pointer is over it and pressing it, and
// shows its state on its target graphic (by default the graphic on its own
// node) through its transition:
//
//   ColorTint   the graphic is tinted by colors' normal, highlighted, pressed or
//               disabled colour (times colorMultiplier), on top of its own colour;
//   SpriteSwap  the image shows spriteState's sprite for the state (its own
//               sprite when the state has none);
//   None        nothing changes.
//
// A control is interactable when its own flag is set, it is enabled, and the
// canvas groups above it allow interaction. The changes are immediate (no fade).
// Owned by its node.
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/data/AssetRef.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/data/Resources.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

enum class SelectableTransition { None, ColorTint, SpriteSwap };
RUNNER_ENUM_NAMES(SelectableTransition, None, ColorTint, SpriteSwap);

// The tint of each state of a control.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};
RUNNER_REFLECT(ColorBlock, normalColor, highlightedColor, pressedColor, disabledColor, colorMultiplier);

// The sprite of each state of a control with the sprite-swap transition.
struct SpriteState {
    AssetRef<Sprite> highlightedSprite;
    AssetRef<Sprite> pressedSprite;
    AssetRef<Sprite> disabledSprite;
    friend bool operator==(const SpriteState&, const SpriteState&) = default;
};
RUNNER_REFLECT(SpriteState, highlightedSprite, pressedSprite, disabledSprite);

class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour, interactable_, transition_, targetGraphic_, colors_, spriteState_);

  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    const char* TypeName() const override { return "Selectable"; }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Its own flag, enabled and active, and allowed by the canvas groups above.
    bool IsInteractable() const;

    SelectableTransition Transition() const { return transition_; }
    void SetTransition(SelectableTransition t);
    // The graphic the transition acts on: the one set, else the node's own.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    const SpriteState& Sprites() const { return spriteState_; }
    void SetSprites(const SpriteState& s);

    State CurrentState() const;
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    // The layout pass tells it what the canvas groups above allow.
    void SetGroupsAllowInteraction(bool allowed);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void ApplyStyle() override;
    // Shows the current state on the target graphic.
    void UpdateTransition();

  private:
    bool interactable_ = true;
    SelectableTransition transition_ = SelectableTransition::ColorTint;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    SpriteState spriteState_;

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool groupsAllow_ = true;
    Ref<Graphic> tinted_;  // the graphic the transition last changed
};

}  // namespace engine
