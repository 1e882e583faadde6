#pragma once
// WindowManager: opens windows from the templates "UI/<name>" as its own
// children, keeps a navigation stack of Navigator windows (Goto, GoBack) and
// opens dialogs above every window. The manager that started last is
// Instance(). A missing template logs "Load ui fail:" and a template without a
// Window "Not found Window component: ", with the name; such a window is not
// shown. Owned by its node; the windows are its children.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "ui/Window.h"

class WindowManager : public engine::Component {
  public:
    const char* TypeName() const override { return "WindowManager"; }

    static WindowManager* Instance();

    std::vector<engine::Ref<Window>> uiStack;  // the back is the top

    Window* CreateWindow(const std::string& uiName);
    Window* Show(const std::string& uiName, Window::UIMode mode, int depth);
    template <class T>
    T* Show(Window::UIMode mode, int depth) {
        Window* w = Show(T().TypeName(), mode, depth);
        return w ? w->GetNode()->template GetComponent<T>() : nullptr;
    }
    Window* Goto(const std::string& uiName);
    template <class T>
    T* Goto() {
        Window* w = Goto(T().TypeName());
        return w ? w->GetNode()->template GetComponent<T>() : nullptr;
    }
    void GoBack();
    void CloseWindow(engine::Node* window);
    void CloseAllWindow();
    int GetMaxWindowDepth() const;
    Window* ShowDialogByName(const std::string& uiName);
    template <class T>
    T* ShowDialog() {
        Window* w = ShowDialogByName(T().TypeName());
        return w ? w->GetNode()->template GetComponent<T>() : nullptr;
    }

  protected:
    void Awake() override;
    void OnDestroy() override;
};
