#pragma once
// LocalizedText: on a text element of a layout or scene, fills the text with the
// text of its key in the game's language when it starts (the manager's language,
// or the system's where no manager runs yet, as on the splash). For the texts a
// frame does not fill itself. Owned by its node.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class LocalizedText : public engine::Component {
    RUNNER_FIELDS(key);

  public:
    const char* TypeName() const override { return "LocalizedText"; }
    void Start() override;

    std::string key;  // "Text_00017"
};
