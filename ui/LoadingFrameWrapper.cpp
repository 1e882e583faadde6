/*
 * Eases a loading bar toward the game manager's percentage and reports the end of loading once.
 * Start resets the bar and the flag, then Update passes both to StepLoading, which keeps no state
 * of its own so that other frames can call it with theirs.
 */
#include "ui/LoadingFrameWrapper.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

void LoadingFrameWrapper::Start() {
    id = GuiFrameID::LoadingFrameWrapper;
    InitGui();
    if (Image* bar = loadingBar.Get()) bar->SetFillAmount(0.0f);
    isComplete = false;
}

void LoadingFrameWrapper::OnStart(ElementDict&) {
    loadingBar = ElementComponent<Image>("LoadingBar");
    loadingBg = ElementComponent<RectTransform>("LoadingBg");
}

void LoadingFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* t = ElementComponent<Text>("LoadingText")) gm->InitText(t, "Text_00005");
}

bool LoadingFrameWrapper::StepLoading(Image* bar, bool& isComplete) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    if (bar) {
        const float target = gm->LoadingPercent / 100.0f;
        const float fill = bar->FillAmount();
        // Covers part of the remaining gap: at 0.1 s a fill of 0.2 aiming at 1 becomes 0.44. The
        // cap prevents overshoot on long frames.
        bar->SetFillAmount(fill + (target - fill) * std::min(1.0f, 3.0f * Time::DeltaTime()));
    }
    // Exactly 100: the scene's controller sets it when it has finished building.
    if (isComplete || gm->LoadingPercent != 100.0f) return false;
    // Set before the callback, so a nested call cannot raise it twice.
    isComplete = true;
    if (gm->onLoadingCompleted) gm->onLoadingCompleted();
    return true;
}

void LoadingFrameWrapper::Update() {
    StepLoading(loadingBar.Get(), isComplete);
}
