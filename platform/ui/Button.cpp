/*
 * Sends a click with pointer button 0 and a click made from code through the same interactable
 * check before onClick is raised.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIStyles.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Click();
}

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Raise();
}

void Button::ApplyStyle() {
    UIStyles::Apply(*this, Style());
}

}  // namespace engine
