#pragma once
// CommonTipFrameWrapper: the message box, an overlay the frame registry creates
// under the interface root when something calls GameManager::ShowCommonTip.
// With buttons it shows one confirm button or confirm and cancel, runs the
// matching action and closes; without buttons it shows its text for 0.5 s and
// fades out over the next 0.5 s of real time (so it also works while the game
// stands still). The message is a text key or a finished text, shown as it is.
// Several boxes may stand on top of each other; each is its own child of the root.
#include <functional>
#include <string>

#include "platform/core/Coroutine.h"
#include "ui/GuiFrameWrapper.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class CommonTipFrameWrapper : public GuiFrameWrapper {
  public:
    const char* TypeName() const override { return "CommonTipFrameWrapper"; }

    std::function<void()> actionConfirm;
    std::function<void()> actionCancel;

    // The box with buttons.
    void InitCommonTip(const std::string& message, bool isSingle, std::function<void()> confirm,
                       std::function<void()> cancel);
    // The box without buttons that fades out.
    void InitCommonTip(const std::string& message);

    void OnButtonClick(engine::Button* btn) override;
    void OnShowTextAndImage(ElementDict& dict) override;

  protected:
    // Set up by InitCommonTip, not when it starts.
    void Start() override {}

  private:
    void Wire();
    void Close();
    engine::Routine FadeOut();
};
