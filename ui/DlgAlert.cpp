/*
 * Opens a message dialog and passes its callback to the window that closes it. Show fills in the
 * text and stores the callback, and Start wires the OK button to close the window.
 */
#include "ui/DlgAlert.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/Window.h"
#include "ui/WindowManager.h"

using namespace engine;

DlgAlert* DlgAlert::Show(const std::string& message, std::function<void()> callback) {
    WindowManager* wm = WindowManager::Instance();
    if (!wm) {
        Log::Error("DlgAlert: no window manager");
        return nullptr;
    }
    DlgAlert* dlg = wm->ShowDialog<DlgAlert>();
    if (!dlg) return nullptr;
    if (Text* t = dlg->messageText.Get()) t->SetText(message);
    dlg->OnConfirm = std::move(callback);
    return dlg;
}

void DlgAlert::Start() {
    Window* window = GetNode()->GetComponent<Window>();
    if (Button* ok = buttonOK.Get())
        ok->onClick.Add([window = Ref<Window>(window)] {
            if (Window* w = window.Get()) w->Close();
        });
    // Takes a copy, so OnConfirm has to be set before Start runs.
    if (window) window->OnCloseFinish = OnConfirm;
}
