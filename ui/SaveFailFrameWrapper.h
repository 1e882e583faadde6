#pragma once
// SaveFailFrameWrapper: the notice that the record could not be saved to the
// game server, an overlay the frame registry shows and removes
// (GuiController::ShowSaveFailWrapper); the game stands still behind it. Its
// body pops in (scale 0 to 1 over 0.25 s of real time); its button saves again.
#include "platform/core/Coroutine.h"
#include "ui/GuiFrameWrapper.h"

class SaveFailFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "SaveFailFrameWrapper"; }

    // Stops a running pop-in and starts it over from scale 0.
    void StartSaveFailAnimation();

    void OnButtonClick(engine::Button* btn) override;
    void OnShowTextAndImage(ElementDict& dict) override;

  protected:
    void Start() override;

  private:
    engine::Routine PopIn();
    engine::CoroutineHandle popIn_{};
    bool popping_ = false;
};
