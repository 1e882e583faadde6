/*
 * Fills a message box, reacts to its buttons and destroys its node when done. Both InitCommonTip
 * overloads wire the box first, then show one of two backgrounds and hide the other. The version
 * with buttons stores its actions for OnButtonClick; the other starts FadeOut, which needs no
 * input. Both routes end in Close. Elements are looked up by name, and a missing one is skipped.
 */
#include "ui/CommonTipFrameWrapper.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

void CommonTipFrameWrapper::Wire() {
    id = GuiFrameID::CommonTipFrameWrapper;
    // The check keeps InitGui from running again on a box that is already wired.
    if (!IsWired()) InitGui();
}

void CommonTipFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // All three labels are set whichever layout is shown later, and both confirm buttons share one
    // key.
    for (const auto& [name, key] :
         {std::pair{"SingleConfirmBtn_Text", "Text_00017"}, std::pair{"DoubleConfirmBtn_Text", "Text_00017"},
          std::pair{"DoubleCancelBtn_Text", "Text_00016"}})
        if (auto* t = ElementComponent<Text>(name)) gm->InitText(t, key);
}

void CommonTipFrameWrapper::InitCommonTip(const std::string& message, bool isSingle,
                                          std::function<void()> confirm, std::function<void()> cancel) {
    Wire();
    if (Node* n = Element("CommonTipContentBgWithBtn")) n->SetActive(true);
    if (Node* n = Element("CommonTipContentBgWithoutBtn")) n->SetActive(false);
    if (Node* n = Element("SingleConfirmBtn")) n->SetActive(isSingle);
    if (Node* n = Element("DoubleConfirmBtn")) n->SetActive(!isSingle);
    if (Node* n = Element("DoubleCancelBtn")) n->SetActive(!isSingle);
    if (auto* t = ElementComponent<Text>("CommonTipWithBtn_Text"))
        if (GameManager* gm = GameManager::Instance()) gm->InitText(t, message);
    actionConfirm = std::move(confirm);
    // With a single button the cancel button is hidden, so a cancel action passed in is dropped.
    actionCancel = isSingle ? nullptr : std::move(cancel);
}

void CommonTipFrameWrapper::InitCommonTip(const std::string& message) {
    Wire();
    if (Node* n = Element("CommonTipContentBgWithBtn")) n->SetActive(false);
    if (Node* n = Element("CommonTipContentBgWithoutBtn")) n->SetActive(true);
    if (auto* t = ElementComponent<Text>("CommonTipWithoutBtn_Text"))
        if (GameManager* gm = GameManager::Instance()) gm->InitText(t, message);
    StartCoroutine(FadeOut());
}

Routine CommonTipFrameWrapper::FadeOut() {
    co_await WaitRealSeconds(0.5f);
    auto* image = ElementComponent<Image>("CommonTipContentBgWithoutBtn");
    auto* text = ElementComponent<Text>("CommonTipWithoutBtn_Text");
    // Both go from white to transparent; alpha = 1 - 2t over half a second of real time.
    for (float t = 0.0f; t < 0.5f; t += Time::UnscaledDeltaTime()) {
        // At t = 0.1 alpha is 0.8. The loop stops once t reaches 0.5, so the last alpha set is
        // still above zero and Close removes what remains.
        const glm::vec4 c(1.0f, 1.0f, 1.0f, std::max(0.0f, 1.0f - 2.0f * t));
        if (image) image->SetColor(c);
        if (text) text->SetColor(c);
        co_await NextFrame();
    }
    Close();
}

void CommonTipFrameWrapper::Close() {
    Engine::Current().Destroy(GetNode());
}

void CommonTipFrameWrapper::OnButtonClick(Button* btn) {
    GuiFrameWrapper::OnButtonClick(btn);
    if (!btn) return;
    GameManager* gm = GameManager::Instance();
    const std::string& name = btn->GetNode()->Name();
    if (name == "SingleConfirmBtn" || name == "DoubleConfirmBtn") {
        // The action is optional and runs before Close, so this handler has not yet asked for the
        // node's destruction when the callback runs.
        if (actionConfirm) actionConfirm();
        Close();
        if (gm) gm->PlaySound(AudioID::ClickButton);
    } else if (name == "DoubleCancelBtn") {
        if (actionCancel) actionCancel();
        Close();
        if (gm) gm->PlaySound(AudioID::Back);
    } else {
        // A button with another name runs neither action and leaves the box open.
        LogUnknownButton(btn);
        if (gm) gm->PlaySound(AudioID::ClickButton);
    }
}
