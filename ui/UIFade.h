#pragma once
// UIFade: a full-screen image that fades the view to opaque and back (the run
// fades through it when it changes its theme). The component sits on an
// interface node with its image set in the layout; the fader that started last
// is the one the static calls use. Fades follow the game's time scale and log
// each step's alpha. Owned by its node.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace engine {
class Image;
}

class UIFade : public engine::Component {
    RUNNER_FIELDS(image);

  public:
    const char* TypeName() const override { return "UIFade"; }

    engine::Ref<engine::Image> image;

    // The fader that started last, or null.
    static UIFade* Instance();

    // Transparent to opaque over `duration` seconds, then `done`.
    static void FadeIn(float duration, std::function<void()> done);
    // Opaque to transparent, the image disabled, then `done`.
    static void FadeOut(float duration, std::function<void()> done);
    void StartFadeIn(float duration, std::function<void()> done);
    void StartFadeOut(float duration, std::function<void()> done);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine Fade(float duration, bool in, std::function<void()> done);
    void SetAlpha(float a);
};
