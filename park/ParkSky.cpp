/*
 * Applies the park's colours once, at start: fog and ambient light to the active scene, the
 * gradient to the tagged camera.
 */
#include "park/ParkSky.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/core/Scene.h"

void ParkSky::Start() {
    if (engine::Scene* scene = engine::Engine::Current().Scenes().ActiveScene()) {
        scene->Settings().fogColor = horizonColor;
        scene->Settings().ambientColor = ambientColor;
    }
    // The scene settings are already written, so a missing camera costs just the sky.
    engine::Node* node = engine::Engine::Current().Scenes().FindWithTag("MainCamera");
    engine::Camera* cam = node ? node->GetComponent<engine::Camera>() : nullptr;
    if (!cam) return;
    cam->SetBackgroundColor(horizonColor);
    cam->SetSkyGradient(true);
    cam->SetSkyTopColor(topColor);
}
