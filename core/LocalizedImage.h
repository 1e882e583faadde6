#pragma once
// LocalizedImage: on an image element of a layout or scene, puts the picture of
// its key in the game's language on the image when it starts (the manager's
// language, or the system's where no manager runs yet, as on the splash). For the
// pictures a frame does not set itself. Owned by its node.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

class LocalizedImage : public engine::Component {
    RUNNER_FIELDS(key);

  public:
    const char* TypeName() const override { return "LocalizedImage"; }
    void Start() override;

    std::string key;  // "Image_00300", "logo"
};
