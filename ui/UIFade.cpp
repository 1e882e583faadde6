/*
 * Fades an image in or out by changing its alpha once per frame in a coroutine. The static calls
 * find the current fader in a slot held by the engine, filled by Start and cleared by OnDestroy,
 * and pass the work to it.
 */
#include "ui/UIFade.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {
struct FaderSlot {
    Ref<UIFade> fader;
};
}  // namespace

UIFade* UIFade::Instance() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Singleton<FaderSlot>().fader.Get() : nullptr;
}

void UIFade::Start() {
    Engine::Current().Singleton<FaderSlot>().fader = this;
}

void UIFade::OnDestroy() {
    auto& slot = Engine::Current().Singleton<FaderSlot>();
    // A fader that started later may own the slot by now, and it must stay registered.
    if (slot.fader.Get() == this) slot.fader.Reset();
}

void UIFade::FadeIn(float duration, std::function<void()> done) {
    if (UIFade* f = Instance()) {
        f->StartFadeIn(duration, std::move(done));
        return;
    }
    Log::Warning("Not found UIFade instance");
    // Runs even without a fader, so a caller waiting for the fade still continues.
    if (done) done();
}

void UIFade::FadeOut(float duration, std::function<void()> done) {
    if (UIFade* f = Instance()) {
        f->StartFadeOut(duration, std::move(done));
        return;
    }
    Log::Warning("Not found UIFade instance");
    if (done) done();
}

void UIFade::StartFadeIn(float duration, std::function<void()> done) {
    StartCoroutine(Fade(duration, true, std::move(done)));
}

void UIFade::StartFadeOut(float duration, std::function<void()> done) {
    StartCoroutine(Fade(duration, false, std::move(done)));
}

void UIFade::SetAlpha(float a) {
    if (Image* img = image.Get()) {
        glm::vec4 c = img->Color();
        c.a = a;
        img->SetColor(c);
    }
}

Routine UIFade::Fade(float duration, bool in, std::function<void()> done) {
    if (Image* img = image.Get()) img->SetEnabled(true);
    float t = 0.0f;
    float alpha = in ? 0.0f : 1.0f;
    // The body runs at least once, and a duration of 0 goes straight to the end value.
    do {
        SetAlpha(alpha);
        Log::Debug("alpha: {}", alpha);
        t += Time::DeltaTime();
        const float k = duration > 0.0f ? std::min(1.0f, t / duration) : 1.0f;
        alpha = in ? k : 1.0f - k;
        co_await NextFrame();
    } while (t < duration);
    // The last computed alpha is not applied in the loop: 1 s in steps of 0.25 shows 0, 0.25, 0.5
    // and 0.75, then 1 here.
    SetAlpha(in ? 1.0f : 0.0f);
    if (!in)
        if (Image* img = image.Get()) img->SetEnabled(false);
    if (done) done();
}
