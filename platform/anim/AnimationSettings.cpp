/*
 * Gives access to the context's animation settings and turns a controller path into a controller;
 * an installed loader answers alone, while the file route keeps successes, so a failed path is
 * read again.
 */
#include "platform/anim/AnimationSettings.h"

#include "platform/core/Engine.h"

namespace engine {

AnimationSettings& AnimationSettings::Current() {
    return Engine::Current().Singleton<AnimationSettings>();
}

std::shared_ptr<const AnimatorController> AnimationSettings::LoadController(std::string_view path) {
    if (controllerLoader) return controllerLoader(path);
    std::string key(path);
    if (auto it = fileCache_.find(key); it != fileCache_.end()) return it->second;
    auto controller = AnimatorController::LoadFromFile(key);
    if (controller) fileCache_.emplace(std::move(key), controller);
    return controller;
}

}  // namespace engine
