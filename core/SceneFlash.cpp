#include "core/SceneFlash.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using namespace engine;

void SceneFlash::Start() {
#ifdef __EMSCRIPTEN__
    // A phone's browser first downloads the game behind the page's loading screen;
    // that wait is part of the hold, so the login comes as soon after the page
    // opens as the splash's own fade allows (emscripten_get_now: ms since then).
    flashTime = std::max(0.0f, webFlashTime - static_cast<float>(emscripten_get_now() / 1000.0));
#endif
}

void SceneFlash::Update() {
    if (loading_) return;
    float dt = Time::DeltaTime();
    flashTime -= dt;
    if (flashTime <= 0.0f) allowFlash = true;
    if (!allowFlash) return;
    time -= dt;
    // With time at 2 the grey is 1, at 1 it is 0.5.
    float c = std::clamp(time * 0.5f, 0.0f, 1.0f);
    for (auto& image : images)
        if (Image* i = image.Get()) i->SetColor(glm::vec4(c, c, c, 1.0f));
    if (time <= 0.0f) {
        // Latched so later frames cannot request the scene again.
        loading_ = true;
        Engine::Current().Scenes().LoadScene("SceneLogin");
    }
}
