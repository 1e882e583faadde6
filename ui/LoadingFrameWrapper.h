#pragma once
// LoadingFrameWrapper: the full-screen frame shown while a scene loads. Its bar
// moves towards the manager's LoadingPercent each frame, and the first time the
// percentage is exactly 100 it raises the manager's onLoadingCompleted, which
// completes the scene change (99.9 keeps it waiting). It lives until the
// scene's completion step switches to the scene's first frame.
#include "ui/GuiFrameWrapper.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class LoadingFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "LoadingFrameWrapper"; }

    // One frame of a loading bar, shared by every frame that shows the scene
    // change's progress: the bar eases toward the manager's LoadingPercent, and
    // the first frame it is exactly 100 runs onLoadingCompleted once (isComplete
    // remembers it). True on the frame that completed the change.
    static bool StepLoading(engine::Image* bar, bool& isComplete);

    bool isComplete = false;
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::RectTransform> loadingBg;

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;

  protected:
    void Start() override;
    void Update() override;
};
