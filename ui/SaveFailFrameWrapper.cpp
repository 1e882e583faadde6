/*
 * Shows the save-failure texts, pops the body in and saves the record again when its button is
 * clicked. Start sets the frame up first and then starts the animation, whose coroutine looks up
 * the body by name.
 */
#include "ui/SaveFailFrameWrapper.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace engine;

void SaveFailFrameWrapper::Start() {
    id = GuiFrameID::SaveFailFrameWrapper;
    InitGui();
    StartSaveFailAnimation();
}

void SaveFailFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* t = ElementComponent<Text>("SaveFailContentText")) gm->InitText(t, "Text_00025");
    if (auto* t = ElementComponent<Text>("SaveFailBtn_Text")) gm->InitText(t, "Text_00010");
}

void SaveFailFrameWrapper::StartSaveFailAnimation() {
    // Two running pop-ins would both write the scale, so the earlier one is stopped.
    if (popping_) StopCoroutine(popIn_);
    popping_ = true;
    popIn_ = StartCoroutine(PopIn());
}

Routine SaveFailFrameWrapper::PopIn() {
    co_await NextFrame();
    Node* body = Element("SaveFailContentBg");
    if (body) body->SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
    // Unscaled time keeps this moving while game time is stopped. The scale is 4t, so 0.1 s gives
    // 0.4.
    for (float t = 0.0f; t < 0.25f; t += Time::UnscaledDeltaTime()) {
        const float s = std::min(1.0f, 4.0f * t);
        if (body) body->SetLocalScale(glm::vec3(s, s, 1.0f));
        co_await NextFrame();
    }
    // The loop ends before reaching full size, so it is set here.
    if (body) body->SetLocalScale(glm::vec3(1.0f));
    popping_ = false;
}

void SaveFailFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    if (!btn) return;
    GameManager* gm = GameManager::Instance();
    if (btn->GetNode()->Name() == "SaveFailBtn") {
        if (gm) {
            gm->SaveRecord(nullptr);
            gm->PlaySound(AudioID::ClickButton);
        }
    } else {
        LogUnknownButton(btn);
    }
}
