#pragma once
// Window: a window of the window stack (WindowManager), the component on every
// window template under "UI/". Its mode decides what closing does: a Singleton
// window is hidden, a Navigator window closes only as a step of navigation, a
// Dialog is destroyed. With an animation state machine on the same node it
// plays "Show" and "Close" (triggers of those names) and waits for them; each of
// its four callbacks runs at most once (cleared when it runs).
//
// The depth orders the windows: a window of greater depth is drawn above and
// takes pointers first. Windows are children of one canvas, so the depth is
// kept as their order among their siblings. Owned by its node, made and
// destroyed by the window manager.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/data/FieldCodecEnums.h"

namespace engine {
class Animator;
}

class Window : public engine::Component {
  public:
    enum class UIMode { Singleton = 0, Navigator = 1, Dialog = 2 };

    RUNNER_FIELDS(_uiMode, m_depth);

  public:
    const char* TypeName() const override { return "Window"; }

    UIMode _uiMode = UIMode::Singleton;
    engine::Ref<engine::Animator> animator;
    int m_depth = 0;
    std::function<void()> OnShowStart, OnShowFinish, OnCloseStart, OnCloseFinish;

    void Show(UIMode mode, int zOrder);
    void DoNavigateClose();
    void Close();

    UIMode mode() const { return _uiMode; }
    int depth() const { return m_depth; }
    void SetDepth(int depth);

  protected:
    void Awake() override;

  private:
    static void Run(std::function<void()>& callback);
    void FinishClose();
    void CloseNow();
    engine::Routine WaitState(const char* state, bool closing);
};

RUNNER_ENUM_NAMES(Window::UIMode, Singleton, Navigator, Dialog);
