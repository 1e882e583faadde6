/*
 * Runs the splash as a countdown, then a fade, then one scene load.
 */
#include "core/SceneFlash.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace engine;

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
