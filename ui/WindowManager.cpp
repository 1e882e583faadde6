/*
 * Show, Goto and ShowDialogByName all get their window from CreateWindow and differ in the mode
 * and depth they pass on to it. Goto and GoBack also keep uiStack, whose entries are references
 * that are tested before use. The current manager is held in a slot of the engine, which Awake
 * fills and OnDestroy empties.
 */
#include "ui/WindowManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"

using namespace engine;

namespace {
struct ManagerSlot {
    Ref<WindowManager> manager;
};
}  // namespace

WindowManager* WindowManager::Instance() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Singleton<ManagerSlot>().manager.Get() : nullptr;
}

void WindowManager::Awake() {
    Engine::Current().Singleton<ManagerSlot>().manager = this;
}

void WindowManager::OnDestroy() {
    auto& slot = Engine::Current().Singleton<ManagerSlot>();
    // A later manager may have taken the slot already, and its entry must survive the end of this
    // one.
    if (slot.manager.Get() == this) slot.manager.Reset();
}

Window* WindowManager::CreateWindow(const std::string& uiName) {
    auto t = Resources::Instance().LoadTemplate("UI/" + uiName);
    if (!t) {
        Log::Error("Load ui fail:{}", uiName);
        return nullptr;
    }
    Node* node = Instantiate(t, GetNode());
    node->SetActive(true);
    auto* w = node->GetComponent<Window>();
    if (!w) {
        Log::Error("Not found Window component: {}", uiName);
        // The instance is of no use without a Window, so it is destroyed here and the null w tells
        // the caller that nothing was opened.
        Engine::Current().Destroy(node);
    }
    return w;
}

Window* WindowManager::Show(const std::string& uiName, Window::UIMode mode, int depth) {
    Window* w = CreateWindow(uiName);
    if (w) w->Show(mode, depth);
    return w;
}

Window* WindowManager::Goto(const std::string& uiName) {
    int depth = 1;
    if (!uiStack.empty()) {
        if (Window* top = uiStack.back().Get()) {
            // Each step lies one above the window it leaves: from a top of depth 3 the new window
            // gets 4, and with an empty stack it gets 1.
            depth = top->depth() + 1;
            top->DoNavigateClose();
        }
    }
    Window* w = CreateWindow(uiName);
    if (!w) return nullptr;
    w->Show(Window::UIMode::Navigator, depth);
    uiStack.emplace_back(w);
    return w;
}

void WindowManager::GoBack() {
    if (uiStack.empty()) return;
    Ref<Window> top = uiStack.back();
    uiStack.pop_back();
    if (Window* w = top.Get()) w->DoNavigateClose();
    // The window below was kept on the stack by Goto, so it is shown again rather than created;
    // depth 0 leaves it at the depth it had.
    if (!uiStack.empty())
        if (Window* w = uiStack.back().Get()) w->Show(Window::UIMode::Navigator, 0);
}

void WindowManager::CloseWindow(Node* window) {
    if (!window) return;
    if (auto* w = window->GetComponent<Window>())
        w->Close();
    else
        Engine::Current().Destroy(window);
}

void WindowManager::CloseAllWindow() {
    std::vector<Window*> windows;
    GetNode()->GetComponentsInChildren(windows, true);
    for (Window* w : windows)
        w->Close();
}

// Windows already marked for destruction are left out, so a closed dialog does not push up the
// next one. With no windows the result is 0, and negative depths never lower it.
int WindowManager::GetMaxWindowDepth() const {
    std::vector<Window*> windows;
    GetNode()->GetComponentsInChildren(windows, true);
    int depth = 0;
    for (const Window* w : windows)
        if (!w->GetNode()->IsDestroyPending()) depth = std::max(depth, w->depth());
    return depth;
}

Window* WindowManager::ShowDialogByName(const std::string& uiName) {
    // The maximum is taken before the new window exists, so the depth stored in its own template
    // cannot count. With windows at 1 and 4 the dialog gets 5.
    const int depth = GetMaxWindowDepth() + 1;
    Window* w = CreateWindow(uiName);
    if (w) w->Show(Window::UIMode::Dialog, depth);
    return w;
}
