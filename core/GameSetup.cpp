#include "core/GameSetup.h"

#include <map>
#include <memory>
#include <string>

#include "core/RegisterGameComponents.h"
#include "park/RegisterParkBehaviours.h"
#include "platform/anim/AnimationSettings.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/RegisterEngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"
#include "run/runner/RegisterPlayerBehaviours.h"

void SetupGame(engine::Engine& engine) {
    auto& registry = engine::ComponentRegistry::Instance();
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    RegisterGameLayers(engine.Layers());
    RegisterPlayerBehaviours();
    RegisterParkBehaviours();
    // Controllers named by path ("Animation/Player/Player") come from the assets
    // folder, read once per path: every copy of a role shares its controller (a
    // role switch would otherwise parse the controller and its clips again).
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>>>();
    engine::AnimationSettings::Current().controllerLoader = [cache](std::string_view path) {
        if (auto it = cache->find(path); it != cache->end()) return it->second;
        auto file = engine::Resources::Instance().Locate(path, {".json"});
        auto controller = file ? engine::AnimatorController::LoadFromFile(file->string())
                               : std::shared_ptr<const engine::AnimatorController>();
        if (controller) cache->emplace(std::string(path), controller);
        return controller;
    };
    engine::SceneFile::Install(engine.Scenes());
}
