#pragma once
// SceneFlash: the splash screen before the login scene. After flashTime seconds
// its images fade from white to black over `time` seconds (grey level
// clamp(time x 0.5, 0, 1)); then "SceneLogin" loads. Lives in the splash scene.
// In the browser the page has shown its own loading screen while the game
// downloaded: the hold there is webFlashTime, counted from the page opening.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"

class SceneFlash : public engine::Component {
    RUNNER_FIELDS(flashTime, allowFlash, images, time, webFlashTime);

  public:
    const char* TypeName() const override { return "SceneFlash"; }
    void Start() override;
    void Update() override;

    float flashTime = 3.0f;
    bool allowFlash = false;
    std::vector<engine::Ref<engine::Image>> images;
    float time = 2.0f;
    // The browser's hold, seconds from the page opening (the page's loading screen
    // included); the desktop keeps flashTime.
    float webFlashTime = 1.5f;

  private:
    bool loading_ = false;
};
