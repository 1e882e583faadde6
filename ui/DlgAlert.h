#pragma once
// DlgAlert: the window stack's ready-made dialog, a message with an OK button
// (the template "UI/DlgAlert"). Show opens it above every window; the callback
// runs once it has closed, just before it is destroyed. Owned by its node,
// next to the node's Window.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class DlgAlert : public engine::Component {
    RUNNER_FIELDS(messageText, buttonOK);

  public:
    const char* TypeName() const override { return "DlgAlert"; }

    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> buttonOK;
    std::function<void()> OnConfirm;

    // Null when there is no window manager or no dialog template.
    static DlgAlert* Show(const std::string& message, std::function<void()> callback);

  protected:
    void Start() override;
};
