/*
 * Opening and closing each begin with a start callback, then either leave the rest to a coroutine
 * that polls the animator or, with no animator, finish within the same call. Both ways of closing
 * end in FinishClose, which runs the last callback before the mode decides what becomes of the
 * node. Awake looks up the animator that these calls test.
 */
#include "ui/Window.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

using namespace engine;

void Window::Awake() {
    animator = GetNode()->GetComponent<Animator>();
}

// The callback is moved out and its member emptied before the call, so a handler can set a new
// callback in the same member without it being cleared afterwards.
void Window::Run(std::function<void()>& callback) {
    if (!callback) return;
    auto f = std::move(callback);
    callback = nullptr;
    f();
}

void Window::SetDepth(int depth) {
    m_depth = depth;
    // Drawn (and hit) after every sibling of a lower depth.
    Node* node = GetNode();
    Node* parent = node->Parent();
    if (!parent) return;
    int index = 0;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        Node* sibling = parent->Child(i);
        if (sibling == node) continue;
        const Window* w = sibling->GetComponent<Window>();
        if (w && w->m_depth <= depth) index = static_cast<int>(i) + 1;
    }
    // The index was counted with this node still in the list, so moving it towards the end shifts
    // the target down by one. From place 1, with the last sibling of lower or equal depth at 2,
    // index is 3 and becomes 2.
    if (index > node->SiblingIndex()) --index;
    node->SetSiblingIndex(index);
}

void Window::Show(UIMode mode, int zOrder) {
    _uiMode = mode;
    // Zero keeps the present depth and sibling order.
    if (zOrder != 0) SetDepth(zOrder);
    GetNode()->SetActive(true);
    Run(OnShowStart);
    if (Animator* a = animator.Get()) {
        a->SetTrigger("Show");
        StartCoroutine(WaitState("Show", false));
    } else {
        Run(OnShowFinish);
    }
}

Routine Window::WaitState(const char* state, bool closing) {
    while (true) {
        co_await NextFrame();
        Animator* a = animator.Get();
        if (!a) break;
        const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
        // Besides the end of the animation, leaving the state also ends the wait, so an
        // interrupted animation still reaches its finish step.
        if (!info.IsName(state) || info.normalizedTime >= 1.0f) break;
    }
    if (closing)
        FinishClose();
    else
        Run(OnShowFinish);
}

void Window::DoNavigateClose() {
    Run(OnCloseStart);
    if (Animator* a = animator.Get()) {
        a->SetTrigger("Close");
        StartCoroutine(WaitState("Close", true));
        return;
    }
    GetNode()->SetActive(false);
    FinishClose();
}

void Window::Close() {
    switch (_uiMode) {
        case UIMode::Navigator:
            return;  // closes only through navigation
        case UIMode::Singleton:
        case UIMode::Dialog:
            Run(OnCloseStart);
            if (Animator* a = animator.Get()) {
                a->SetTrigger("Close");
                StartCoroutine(WaitState("Close", true));
                return;
            }
            if (_uiMode == UIMode::Singleton) GetNode()->SetActive(false);
            FinishClose();
            return;
    }
    Run(OnCloseStart);
    GetNode()->SetActive(false);
    FinishClose();
}

void Window::FinishClose() {
    Run(OnCloseFinish);
    if (_uiMode == UIMode::Singleton) GetNode()->SetActive(false);
    if (_uiMode == UIMode::Dialog) Engine::Current().Destroy(GetNode());
}
