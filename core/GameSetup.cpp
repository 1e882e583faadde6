/*
 * Fills an engine context in one pass: the engine's component types, then the game's, then layer
 * names, character behaviours and the animator loader. The scene files are installed last, when
 * the types their nodes name are already registered.
 */
#include "core/GameSetup.h"

#include "core/RegisterGameComponents.h"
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
    // Controllers named by path ("Animation/Player/Player") come from the assets folder.
    engine::AnimationSettings::Current().controllerLoader = [](std::string_view path) {
        // A path with no matching .json file gives a null controller, not an error here.
        auto file = engine::Resources::Instance().Locate(path, {".json"});
        return file ? engine::AnimatorController::LoadFromFile(file->string())
                    : std::shared_ptr<const engine::AnimatorController>();
    };
    engine::SceneFile::Install(engine.Scenes());
}
