#pragma once
// ClickCounter: the test scene's proof that buttons work — counts the clicks of
// the button on its node and writes the count into a text.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

class ClickCounter : public engine::Component {
    RUNNER_FIELDS(label);

  public:
    const char* TypeName() const override { return "ClickCounter"; }
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::Text> label;
    int clicks = 0;

  private:
    engine::EventToken token_ = 0;
};
