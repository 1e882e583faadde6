/*
 * Adds a click handler to the node's button while enabled and removes it by token when disabled,
 * so enabling again leaves no second handler behind.
 */
#include "apps/runner/ClickCounter.h"

#include <fmt/format.h>

#include "platform/core/Node.h"
#include "platform/ui/Button.h"

using namespace engine;

void ClickCounter::OnEnable() {
    if (auto* button = GetComponent<Button>())
        token_ = button->onClick.Add([this] {
            ++clicks;
            if (Text* t = label.Get()) t->SetText(fmt::format("点击 Clicks: {}", clicks));
        });
}

void ClickCounter::OnDisable() {
    if (auto* button = GetComponent<Button>()) button->onClick.Remove(token_);
    token_ = 0;
}
