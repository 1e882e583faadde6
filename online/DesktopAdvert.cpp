/*
 * Plays a timed full-screen panel and reports through a callback how it ended. Show makes the
 * node, stores the time and the callback, and builds the interface; Update then counts down and
 * ends the advert at zero, while the skip button can end it earlier. Both ways meet in Finish, and
 * OnDestroy covers a node removed from outside. They share done_, which is set before the callback
 * runs, so the first outcome wins and later ones are dropped.
 */
#include "online/DesktopAdvert.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// With equal anchors, size is the rectangle's own size around that point; with anchors 0 to 1 and
// a zero size, as for the backdrop, it fills its parent.
Node* MakeRect(Node* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
               glm::vec2 size) {
    Node* n = Node::Create(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return n;
}

Text* MakeText(Node* parent, const char* name, glm::vec2 position, glm::vec2 size, int fontSize,
               glm::vec4 color) {
    Node* n = MakeRect(parent, name, glm::vec2(0.5f), glm::vec2(0.5f), position, size);
    auto* text = n->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(color);
    // Labels take no pointers, so the caption lying over most of the skip button does not catch
    // the press meant for it.
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

DesktopAdvert* DesktopAdvert::Show(float seconds, bool chinese, Done done) {
    Engine& engine = Engine::Current();
    Node* node = Node::CreateInScene(engine.Scenes().PersistentScene(), "DesktopAdvert");
    auto* advert = node->AddComponent<DesktopAdvert>();
    // A negative length counts as 0, and the first Update then reports Completed.
    advert->remaining_ = std::max(seconds, 0.0f);
    advert->onDone_ = std::move(done);
    advert->Build(chinese);
    return advert;
}

void DesktopAdvert::Build(bool chinese) {
    chinese_ = chinese;
    Node* root = GetNode();
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortOrder(kSortOrder);
    canvas->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(glm::vec2(1080.0f, 1920.0f));
    canvas->SetMatchWidthOrHeight(0.5f);
    // Pointers reach a button only through an event system; one that the
    // advert makes for itself goes with it.
    if (!EventSystem::Current()) Node::Create("EventSystem", root)->AddComponent<EventSystem>();

    // The backdrop takes every pointer, so nothing under the advert is pressed.
    Node* backdrop = MakeRect(root, "Backdrop", glm::vec2(0.0f), glm::vec2(1.0f), {}, {});
    backdrop->AddComponent<Image>()->SetColor(glm::vec4(0.10f, 0.09f, 0.18f, 0.96f));

    // The interface's rounded panel and button looks (the styles of the game's style sheet).
    Node* shadow = MakeRect(root, "PanelShadow", glm::vec2(0.5f), glm::vec2(0.5f), {0.0f, 70.0f}, {896.0f, 896.0f});
    auto* shadowImage = shadow->AddComponent<Image>();
    shadowImage->SetStyle("PanelShadow");
    shadowImage->ApplyStyleNow();
    Node* panel = MakeRect(root, "Panel", glm::vec2(0.5f), glm::vec2(0.5f), {0.0f, 80.0f}, {840.0f, 840.0f});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->SetStyle("Panel");
    panelImage->ApplyStyleNow();
    // Set after the style is applied, so that a colour from the style cannot replace this one.
    panelImage->SetColor(glm::vec4(0.98f, 0.80f, 0.30f, 1.0f));
    MakeText(panel, "Title", {0.0f, 280.0f}, {780.0f, 120.0f}, 64, glm::vec4(0.25f, 0.12f, 0.05f, 1.0f))
        ->SetText(chinese ? "测试广告" : "Test advert");
    countdown_ = MakeText(panel, "Countdown", {0.0f, 0.0f}, {600.0f, 360.0f}, 220,
                          glm::vec4(0.25f, 0.12f, 0.05f, 1.0f));
    MakeText(panel, "Note", {0.0f, -300.0f}, {780.0f, 100.0f}, 36, glm::vec4(0.35f, 0.20f, 0.10f, 1.0f))
        ->SetText(chinese ? "看完广告领取奖励" : "Watch to the end for the reward");

    Node* skip = MakeRect(root, "SkipButton", glm::vec2(0.5f, 0.0f), glm::vec2(0.5f, 0.0f), {0.0f, 260.0f},
                          {420.0f, 140.0f});
    auto* skipImage = skip->AddComponent<Image>();
    skipImage->SetStyle("ButtonBlue");
    skipImage->ApplyStyleNow();
    auto* skipButton = skip->AddComponent<Button>();
    skipButton->SetStyle("ButtonBlue");
    skipButton->ApplyStyleNow();
    // Capturing this is sound because the button sits under the advert's own node and goes with
    // it.
    skipButton->onClick.Add([this] { Skip(); });
    Text* skipText = MakeText(skip, "Text", {0.0f, 4.0f}, {400.0f, 120.0f}, 48, glm::vec4(1.0f));
    skipText->SetFontStyle(FontStyle::Bold);
    skipText->SetText(chinese ? "跳过" : "Skip");
    ShowRemaining();
}

void DesktopAdvert::ShowRemaining() {
    // Rounded up, so 4.2 s left reads 5 and the last second reads 1. The text is rewritten only
    // when the whole number changes; shownSeconds_ starts at -1, so the first call writes.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    if (seconds == shownSeconds_ || !countdown_) return;
    shownSeconds_ = seconds;
    countdown_->SetText(std::to_string(seconds));
}

void DesktopAdvert::Update() {
    if (done_) return;
    // Real time: an advert plays on while the game's time scale is 0.
    remaining_ -= Time::UnscaledDeltaTime();
    if (remaining_ <= 0.0f) {
        remaining_ = 0.0f;
        Finish(Outcome::Completed);
        return;
    }
    ShowRemaining();
}

void DesktopAdvert::Skip() {
    if (!done_) Finish(Outcome::Skipped);
}

void DesktopAdvert::Finish(Outcome outcome) {
    // Must come before Destroy: OnDestroy would otherwise report Failed as well.
    done_ = true;
    Engine::Current().Destroy(GetNode());
    // Moved into a local first, so the running callback does not live in the component being
    // destroyed. An empty callback is skipped.
    if (Done done = std::move(onDone_)) done(outcome);
}

void DesktopAdvert::OnDestroy() {
    // After Finish the outcome is already reported, so only a removal from outside goes on to
    // Failed.
    if (done_) return;
    done_ = true;
    Log::Warning("the test advert was removed before it ended");
    if (Done done = std::move(onDone_)) done(Outcome::Failed);
}
